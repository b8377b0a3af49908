#!/usr/bin/env bash
# The lab task in the window, by keys: the variant prompt refuses a word and takes 42, the
# element's curve is drawn, a wrong model is refused, Enter asks again, the element's own values
# (from --task-answers, with decimal commas) are accepted, Esc shows the summary and a key ends
# the program. --record gets one line an attempt with the key's digest and never the key.
#
#   bash task.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: task.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"
lightred=$(palette_rgb lightred)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; cleanup_window' EXIT
record=$scratch/attempts.csv
key_word=kpi-2027
# No settings of the machine or the user: the key is the command line's alone.
launcher=(env XDG_CONFIG_HOME="$scratch/none" XDG_CONFIG_DIRS="$scratch/none")

answer=$("$program" --task-answers 42 --task-key "$key_word" | sed -n 2p)
IFS=, read -r _ _ T1 T2 K _ <<< "$answer"
[[ -n $K ]] || fail "--task-answers printed no line for variant 42: $answer"

start_in_window task "$program" --scale 1 --task --task-key "$key_word" --record "$record"
await 10 "the variant prompt" region_has 0 80 100 16 "$lightgray"
typed abc
key Return
await 10 "the refusal of a word" region_has 50 100 200 8 "$red"
key x
await 10 "the variant prompt again" region_has 0 80 100 16 "$lightgray"
typed 42
key Return
await 10 "the element's curve in the last columns" region_has 626 131 8 343 "$magenta"
typed "3 0 0,25"
key Return
await 10 "the refusal of a wrong model" region_has 70 80 220 8 "$lightred"
key Return
typed "${T1/./,} ${T2/./,} ${K/./,}"
key Return
await 10 "the accepted answer" region_has 70 80 220 8 "$lightgreen"
key Escape
await 10 "the summary" region_has 0 80 300 16 "$lightgray"
key Return
expect_exit 0

lines=$(wc -l < "$record")
(( lines == 3 )) || fail "the record holds $lines lines, not a header and two attempts: $(cat "$record")"
[[ $(head -n 1 "$record") == date_time,task,* ]] || fail "the record's header is not the task's: $(head -n 1 "$record")"
grep -q ",task,default,[0-9a-f]\{8\},42,1,3,0,0.25,[0-9.]*,5,no$" "$record" ||
    fail "the record holds no line of the refused attempt: $(cat "$record")"
grep -q ",task,default,[0-9a-f]\{8\},42,2,$T1,$T2,$K,0.00,5,yes$" "$record" ||
    fail "the record holds no line of the accepted attempt: $(cat "$record")"
grep -q "$key_word" "$record" && fail "the record gives the key away: $(cat "$record")"
echo "PASS: the task from the variant prompt to an accepted answer, one record line an attempt"
