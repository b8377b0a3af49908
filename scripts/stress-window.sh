#!/usr/bin/env bash
# The long form of the window tests' resize storms: ROUNDS bursts of changes of size (50 unless
# told), without a window manager and under openbox, each followed by a comparison of the whole
# window with the program's own picture. The test command runs 8 of them.
#   scripts/stress-window.sh [ROUNDS]       (after a build in build/; runs on Xvfb of its own)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-50}
[[ -x build/tests/dynchar_window_tests ]] || { echo "stress-window: build the tests first (build/)" >&2; exit 1; }
DYNCHAR_RESIZE_ROUNDS=$rounds exec bash scripts/with-xvfb.sh build/tests/dynchar_window_tests \
    --gtest_filter='Managers/ResizeStormWindowTest.*'
