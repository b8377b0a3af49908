#!/usr/bin/env bash
# Takes the README's pictures of the three kinds of curve with the program's own screenshot key
# (PrintScreen), in one study run of three requests, under an X display: DISPLAY if it is set,
# else a virtual X server of its own.
#   scripts/shoot_curves.sh [path/to/dynchar]      (default build/dynchar)
# Writes docs/curve_first_order.png (T1 = 1, T2 = 0), docs/curve_second_order.png (T1 = 3,
# T2 = 1) and docs/curve_damped.png (T1 = 1, T2 = 1), each with K = 1, Xn = 0, Xk = 1, Q = 0.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/lib/window.sh
source scripts/lib/window.sh
use_program_and_display shoot_curves "$0" "${1:-}"
set +e  # the library reports its own failures
start_in_window shoot_curves "$program"

# One request: the key q, the six values on their own rows (T1, T2, K, Xn, Xk, Q), and the
# picture once the curve has reached the plot's last columns.
curve() {
    local target=$1
    shift
    request "$@"
    await 10 "the curve in the last columns" region_has 626 131 8 343 "$magenta"
    save_screenshot "$target" picture_has 626 131 8 343 "$magenta"
    key Escape
}

start_study 3
curve docs/curve_first_order.png 1 0 1 0 1 0
curve docs/curve_second_order.png 3 1 1 0 1 0
curve docs/curve_damped.png 1 1 1 0 1 0

await 10 "the menu after the third request" region_has 200 110 21 11 "$red"
key Escape
expect_exit 0
