#!/usr/bin/env bash
# Installs what the tests need, checks the shell scripts with shellcheck, builds everything
# (warnings are errors) and runs every test:
# the headless tests, the window and end-to-end tests on a virtual X server of their own, the
# headless tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, the web page
# (built by Emscripten) in headless Chromium and Firefox, and the Windows program under wine.
# Fuzzing is a long run of its own (scripts/fuzz.sh); here the fuzz build is only configured, so
# that its compile commands are checked for the project's warnings.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --tests
jobs=$(nproc)
status=0
# The curve comparisons of the page and of the Windows program take 25,000 random sets each here
# (DYNCHAR_CURVE_SETS=100000 for the long run).
export DYNCHAR_CURVE_SETS=${DYNCHAR_CURVE_SETS:-25000}

mapfile -t shell_scripts < <(find scripts tests/e2e tests/package tests/scripts .ci -type f \( -name '*.sh' -o -name run \) | sort)
shellcheck -x "${shell_scripts[@]}" || status=1

# A build that runs at the lowest priority beside the tests that follow it, which wait on an X
# server or on the page's pace most of their time; its output is shown once it is waited for.
background=
trap '[[ -z $background ]] || kill "$background" 2>/dev/null || true' EXIT
start_build() {
    local log=$1
    shift
    nice -n 19 "$@" >"$log" 2>&1 &
    background=$!
}
finish_build() {
    local log=$1 built=0
    wait "$background" || built=$?
    background=
    cat "$log"
    return $built
}

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
# Only what the sanitizer pass runs: the unit tests, the curve tool of the scipy comparison and the
# record's writer of the shared-record test
# (the window tests run in the ci build; ctest names their binary, not built there, NOT_BUILT).
cmake --preset sanitize >/dev/null
start_build build-sanitize/build.log cmake --build --preset sanitize -j "$jobs" --target dynchar_tests curve_points record_append
bash scripts/with-xvfb.sh ctest --preset ci -j "$jobs" || status=1
if finish_build build-sanitize/build.log; then
    ctest --preset sanitize -LE "window|package" -E "_NOT_BUILT$" -j "$jobs" || status=1
else
    status=1
fi

cmake --preset fuzz >/dev/null

# The web page: its tests compare it with the headless pictures of the ci build above. npm
# installs the pinned test packages from the lock file, running none of their scripts.
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# Every file of the fuzz and web builds (and of the web build's native tools) is compiled with the
# project's warnings, as the ci build's are (its test compile_flags).
python3 tests/compile_flags.py build-fuzz build-web build-web/native-tools || status=1
npm ci --prefix tests/web --ignore-scripts --no-audit --no-fund --loglevel=error
# The Windows program, cross-built with mingw-w64 meanwhile, is tested under wine on a virtual X
# server of its own, compared with the headless pictures and the curves of the ci build above.
cmake --preset windows >/dev/null
start_build build-windows/build.log cmake --build --preset windows -j "$jobs"
# Two files at a time, each lane with a Chromium and a Firefox of its own, launched once; a test
# (or hook) that takes longer than a minute, or what its file gives it, fails by its name. Each
# file is run by node itself: under `node --test FILE`, node 20 takes the whole file for one test
# of that minute.
node tests/web/support/with_browsers.mjs node --test-timeout=60000 -- tests/web/*.test.mjs || status=1
if finish_build build-windows/build.log; then
    bash scripts/with-xvfb.sh ctest --preset windows -j "$jobs" || status=1
else
    status=1
fi

# The page's sizes that the READMEs and the browser guide give are the build's.
timeout 60 python3 tests/docs/page_sizes_test.py build-web/site || status=1

# The notices name every library the page carries (and the Windows program's, where it is built).
timeout 120 tests/notices/notices_test.py --require-web || status=1

exit $status
