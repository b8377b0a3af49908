#!/usr/bin/env bash
# A whole study run in a real window: Enter on "Program" shows the introduction, a key the count
# prompt, a count of 1 the legend, the key q the six prompts; six numbers on one line draw the
# first-order curve; Enter with a new Q draws the moved curve; Esc hands back the menu with
# "Program" marked, and Esc there ends the process with status 0.
#
#   bash study_run.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: study_run.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"
start_in_window study_run "$program"

menu_with_program_marked() {
    [[ $(colour_at 5 5) == "$lightgreen" && $(colour_at 210 115) == "$red" && $(colour_at 390 115) == "$red" &&
       $(colour_at 210 205) == "$lightgreen" && $(colour_at 210 285) == "$lightgreen" ]]
}
introduction() {
    [[ $(colour_at 5 5) == "$yellow" && $(colour_at 320 300) == "$white" ]] && region_has 35 40 400 8 "$red"
}
count_prompt() {   # a black screen with the prompt on text row 5 (y = 80 to 95)
    [[ $(colour_at 5 5) == "$black" ]] && region_has 0 80 160 16 "$lightgray" && ! region_has 0 0 640 80 "$lightgray"
}
legend() { region_has 70 5 400 8 "$white" && region_has 5 120 136 8 "$lightblue"; }
caption() { region_has 0 170 120 16 "$yellow"; }
t1_prompt() { region_has 0 192 24 16 "$lightgray"; }   # "T1=" on text row 12
# The first-order curve of T1 = 1, T2 = 0, K = 1, Xn = 0, Xk = 1, Q = 0 passes (432, 269) and
# ends at (634, 251); with Q = 1 the step comes 50 columns later. (The re-entry prompt "Q=" is
# written at the start of row 13: the five prompts answered from the first line stand behind one
# another there, and the "\r" after them leaves the cursor at that row's start.)
first_curve() { [[ $(colour_at 432 269) == "$magenta" && $(colour_at 634 251) == "$magenta" ]]; }
moved_curve() {
    [[ $(colour_at 482 269) == "$magenta" && $(colour_at 432 269) != "$magenta" ]]
}

await 5 "the menu with Program marked" menu_with_program_marked
key Return
await 5 "the introduction" introduction
key x
await 5 "the request count prompt on a black screen" count_prompt
typed 1
key Return
await 5 "the legend" legend
key q
await 5 "the caption of the investigated parameter" caption
await 5 "the prompt T1= on row 12" t1_prompt
typed "1 0 1 0 1 0"
key Return
await 10 "the first-order curve" first_curve
key Return
typed 1
key Return
await 10 "the curve with Q = 1" moved_curve
key Escape
await 5 "the menu with Program marked after the study run" menu_with_program_marked

key Escape
expect_exit 0
echo "PASS: a study run in a window: introduction, count, legend, prompts, curve, re-entry, menu (scale $scale)"
