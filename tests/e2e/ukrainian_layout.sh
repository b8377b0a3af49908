#!/usr/bin/env bash
# A request typed as a Ukrainian student types it, in a real window: with the keyboard layout
# "ua" set on the display, the key Q types "й" on the legend screen, which chooses Q as the
# investigated parameter (caption, six prompts); after the curve, Enter and "0,5" with a decimal
# comma move the step by half a unit of time. The display gets its layouts back at the end.
#
#   bash ukrainian_layout.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: ukrainian_layout.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"
start_in_window ukrainian_layout "$program"

layouts() { setxkbmap -display "$DISPLAY" -query | sed -n 's/^layout: *//p'; }
original_layouts=$(layouts)
restore_layouts() {
    setxkbmap -display "$DISPLAY" -layout "${original_layouts:-us}"
    cleanup_window
}
trap restore_layouts EXIT

legend() { region_has 70 5 400 8 "$white" && region_has 5 120 136 8 "$lightblue"; }
caption() { region_has 0 170 120 16 "$yellow"; }
first_prompt() { region_has 0 192 24 16 "$lightgray"; }   # "T1=" on text row 12
# The first-order curve of T1 = 1, T2 = 0, K = 1, Xn = 0, Xk = 1, Q = 0 passes (432, 269); with
# Q = 0.5 the same curve comes 25 columns later.
first_curve() { [[ $(colour_at 432 269) == "$magenta" && $(colour_at 634 251) == "$magenta" ]]; }
half_a_unit_later() { [[ $(colour_at 457 269) == "$magenta" && $(colour_at 432 269) != "$magenta" ]]; }

menu() { [[ $(colour_at 5 5) == "$lightgreen" && $(colour_at 210 115) == "$red" ]]; }

await 5 "the menu with Program marked" menu
key Return
await 5 "the introduction" region_has 35 40 400 8 "$red"
key x
typed 1
key Return
await 5 "the legend" legend

setxkbmap -display "$DISPLAY" -layout ua || fail "setxkbmap could not set the layout ua"
[[ $(layouts) == ua ]] || fail "the display reports the layouts '$(layouts)', not ua"
key Cyrillic_shorti
await 5 "the caption of the investigated parameter after й" caption
await 5 "the first prompt on row 12" first_prompt
typed "1 0 1 0 1 0"
key Return
await 10 "the first-order curve" first_curve
key Return
typed "0,5"
key Return
await 10 "the curve with Q = 0,5" half_a_unit_later
key Escape
await 5 "the menu after the study run" menu

key Escape
expect_exit 0
echo "PASS: a request typed on the Ukrainian layout: й chooses Q, 0,5 moves the step (scale $scale)"
