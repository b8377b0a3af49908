#!/usr/bin/env bash
# The program started with --exact: its window's title reads "dynchar (exact)", and the damped
# curve of T1 = 1, T2 = 2 is the element's slow swing, ending at (634, 235) (value 1.318, row
# 105 of the plot), where the original formulas, started without the option in the same way,
# end at (634, 282) (value 0.375, row 152) under a window titled "dynchar". The critically
# damped T1 = 2, T2 = 1 draws its curve in both modes, through (432, 288) and (582, 256) after
# the step; before it, at (307, y), the exact curve rests at 0 (y = 301) where the original
# formulas are drawn on (y = 140).
#
#   bash exact_mode.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: exact_mode.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"

# One study run of one request with the values "T1 T2 K Xn Xk Q", the title checked, and the
# curve through the points "X,Y ..." but not through the point X,Y of the other mode.
#   run_mode TITLE VALUES POINTS OTHER_POINT [OPTION...]
run_mode() {
    local title=$1 values=$2 points=$3 other=$4
    shift 4
    start_in_window exact_mode "$program" "$@"
    expect_window_title "$title"
    start_study 1
    # shellcheck disable=SC2086  # the values are six words
    request $values
    curve_drawn() {
        local point
        for point in $points; do
            [[ $(colour_at "${point%,*}" "${point#*,}") == "$magenta" ]] || return 1
        done
        [[ $(colour_at "${other%,*}" "${other#*,}") != "$magenta" ]]
    }
    await 10 "the curve of T1 T2 K Xn Xk Q = $values through $points, not $other" curve_drawn
    end_request_and_program
}

run_mode "dynchar (exact)" "1 2 1 0 1 0" "634,235" "634,282" --exact
run_mode dynchar "1 2 1 0 1 0" "634,282" "634,235"
run_mode "dynchar (exact)" "2 1 1 0 1 0" "307,301 432,288 582,256" "307,140" --exact
run_mode dynchar "2 1 1 0 1 0" "307,140 432,288 582,256" "307,301"
echo "PASS: --exact draws the slow swing under the title \"dynchar (exact)\"; without it, the original curve;" \
     "T1 = 2 T2 draws the critically damped curve in both (scale $scale)"
