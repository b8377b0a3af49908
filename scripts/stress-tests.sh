#!/usr/bin/env bash
# Runs the window and end-to-end tests (ctest -L window) again and again, several copies at once,
# each on a virtual X server of its own, while busy processes load the machine; reports every
# test that failed or hung (ran into its timeout), and the count of each. Then the storm of
# PrintScreen, resizing and Alt+Enter without a window manager (tests/e2e/storm.sh), longer than
# in the test command, many times, and how many of those runs an X error or a hang ended. Not
# part of the test command: it takes a while.
#   scripts/stress-tests.sh [ROUNDS]            # 20 rounds by default
# Settings, in the environment:
#   STRESS_COPIES=4      copies of the tests run at once in each round
#   STRESS_LOAD=N        busy processes beside them (stress-ng --cpu), half the cores by default
#   STRESS_TESTS=REGEX   only the tests whose names match (ctest -R), all window tests otherwise
#   STRESS_BUILD=build   the build folder (built first with the ci preset)
#   STRESS_STORMS=50     runs of the storm (0: none), STRESS_COPIES at once
#   STRESS_STORM_STEPS=100  steps of each of the storm's three hands
# Exits with status 1 when any test failed or hung.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-20}
copies=${STRESS_COPIES:-4}
load=${STRESS_LOAD:-$(( $(nproc) / 2 ))}
build=${STRESS_BUILD:-build}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/stress-tests.sh [ROUNDS]" >&2; exit 2; }

if [[ $build == build ]]; then
    cmake --preset ci >/dev/null
    cmake --build --preset ci -j "$(nproc)"
fi

logs=$(mktemp -d /tmp/stress-tests.XXXXXX)
if (( load > 0 )); then
    stress-ng --cpu "$load" --quiet >/dev/null 2>&1 &
    load_pid=$!
    trap 'kill "$load_pid" 2>/dev/null; wait 2>/dev/null' EXIT
fi

filter=()
[[ -n ${STRESS_TESTS:-} ]] && filter=(-R "$STRESS_TESTS")
echo "stress-tests: $rounds rounds of $copies copies, $load busy processes; logs in $logs"
start=$SECONDS
for round in $(seq "$rounds"); do
    copy_pids=()
    for copy in $(seq "$copies"); do
        # A copy that outlives every test's timeout hangs outside the tests: it is stopped.
        timeout -k 10 1800 bash scripts/with-xvfb.sh \
            ctest --test-dir "$build" -L window "${filter[@]}" --output-on-failure \
            >"$logs/round$round-copy$copy.log" 2>&1 &
        copy_pids+=($!)
    done
    for copy in $(seq "$copies"); do
        status=0
        wait "${copy_pids[copy - 1]}" || status=$?
        (( status != 124 && status != 137 )) || echo "round $round copy $copy: stopped after 30 min (status $status)" \
            >>"$logs/round$round-copy$copy.log"
    done
    failed=$(cat "$logs"/round"$round"-copy*.log | grep -cE '\*\*\*(Failed|Timeout|Exception)|stopped after|Not Run' || true)
    echo "round $round: $failed failed or hung ($((SECONDS - start)) s so far)"
done

# The storms, a copy of STRESS_COPIES at a time, each on an X server of its own with no window
# manager.
storms=${STRESS_STORMS:-50}
storm_steps=${STRESS_STORM_STEPS:-100}
storm_failures=0
storm_start=$SECONDS
for (( run = 1; run <= storms; run += copies )); do
    storm_pids=()
    for (( copy = run; copy < run + copies && copy <= storms; ++copy )); do
        timeout -k 10 600 bash scripts/with-xvfb.sh bash tests/e2e/storm.sh "$build/dynchar" "$storm_steps" \
            >"$logs/storm$copy.log" 2>&1 &
        storm_pids+=($!)
    done
    for storm_pid in "${storm_pids[@]}"; do
        wait "$storm_pid" || storm_failures=$((storm_failures + 1))
    done
done
(( storms == 0 )) || echo "stress-tests: storms: $storm_failures of $storms runs of $storm_steps steps failed" \
    "($((SECONDS - storm_start)) s; the logs of those are storm*.log)"

# Each failing test once per copy that failed it: "Timeout" is a hang, anything else a failure.
report=$(cat "$logs"/*.log | sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*\([A-Za-z]*\).*/\2 \1/p' | sort | uniq -c)
stopped=$(cat "$logs"/*.log | grep -c 'stopped after' || true)
runs=$(cat "$logs"/*.log | grep -cE '^ *[0-9]+/[0-9]+ Test' || true)
echo "stress-tests: $runs test runs in $((SECONDS - start)) s, $copies copies at once, $load busy processes"
if [[ -z $report && $stopped -eq 0 && $storm_failures -eq 0 ]]; then
    echo "stress-tests: no failure, no hang"
    rm -rf "$logs"
    exit 0
fi
[[ -n $report ]] && echo "stress-tests: failures (Failed) and hangs (Timeout), with their counts:" && echo "$report"
(( stopped == 0 )) || echo "stress-tests: $stopped copies hung outside any test and were stopped"
echo "stress-tests: the logs are in $logs"
exit 1
