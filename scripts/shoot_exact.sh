#!/usr/bin/env bash
# Takes the README's pictures of the damped curve of T1 = 1, T2 = 2 (K = 1, Xn = 0, Xk = 1,
# Q = 0) with the original formulas and with --exact, by the program's own screenshot key, under
# an X display: DISPLAY if it is set, else a virtual X server of its own. Checks the window's
# title of each mode as well.
#   scripts/shoot_exact.sh [path/to/dynchar]      (default build/dynchar)
# Writes docs/curve_damped_slow.png and docs/curve_damped_slow_exact.png.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
use_program_and_display shoot_exact "$0" "${1:-}"
set +e  # the library reports its own failures

# One run of the program for each picture, once the curve has reached the plot's last columns.
shoot_mode() {
    local target=$1 title=$2
    shift 2
    start_in_window shoot_exact "$program" "$@"
    expect_window_title "$title"
    start_study 1
    request 1 2 1 0 1 0
    await 10 "the curve in the last columns" region_has 626 131 8 343 "$magenta"
    save_screenshot "$target" picture_has 626 131 8 343 "$magenta"
    end_request_and_program
}

shoot_mode docs/curve_damped_slow.png dynchar
shoot_mode docs/curve_damped_slow_exact.png "dynchar (exact)" --exact
