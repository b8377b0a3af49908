#!/usr/bin/env bash
# The program started with --exact: its window's title reads "dynchar (exact)", and the damped
# curve of T1 = 1, T2 = 2 is the element's slow swing, ending at (634, 235) (value 1.318, row
# 105 of the plot), where the original formulas, started without the option in the same way,
# end at (634, 282) (value 0.375, row 152) under a window titled "dynchar".
#
#   bash exact_mode.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: exact_mode.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"

# One study run of one request, with the title and the end of the curve checked.
run_mode() {
    local title=$1 end_row=$2 other_row=$3
    shift 3
    start_in_window exact_mode "$program" "$@"
    expect_window_title "$title"
    start_study 1
    request 1 2 1 0 1 0
    curve_ends() { [[ $(colour_at 634 "$end_row") == "$magenta" && $(colour_at 634 "$other_row") != "$magenta" ]]; }
    await 10 "the curve ending at (634, $end_row)" curve_ends
    end_request_and_program
}

run_mode "dynchar (exact)" 235 282 --exact
run_mode dynchar 282 235
echo "PASS: --exact draws the slow swing under the title \"dynchar (exact)\"; without it, the original curve (scale $scale)"
