#!/usr/bin/env bash
# The lab in the window: a settings file in a temporary XDG_CONFIG_HOME with "exact" gives the
# title "dynchar (exact)" (a bad line in a settings file is tested without a window, in
# tests/lab_options_test.cpp: its notice in the title hides the window from xdotool's search by
# name for a few seconds). A picture saved with --exact carries the mode and the curve's parameters in its PNG
# text chunks; --lab writes the measured values to standard output and --record appends to its
# file. A record that cannot be appended to is said in the title and on standard error, and the
# title then says the record is not kept.
#
#   bash lab.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: lab.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"

config=$(mktemp -d)
trap 'rm -rf "$config"; cleanup_window' EXIT
mkdir -p "$config/dynchar"
printf '# the lab'"'"'s settings\nexact\n' > "$config/dynchar/dynchar.conf"

# The settings' title.
launcher=(env XDG_CONFIG_HOME="$config" XDG_CONFIG_DIRS="$config/none")
start_in_window lab "$program" --scale 1
expect_window_title_soon() {
    local deadline=$((SECONDS + 10)) shown
    while (( SECONDS < deadline )); do
        shown=$(timeout 5 xdotool getwindowname "$window")
        [[ $shown == "$1" ]] && return
        sleep 0.2
    done
    fail "the window's title is '$shown', not '$1'"
}
expect_window_title_soon "dynchar (exact)"
await 10 "the menu" region_has 200 110 21 11 "$red"
key Escape
expect_exit 0

# A curve of the exact mode, saved, with the measured values and the record.
launcher=()
record=$config/record.csv
printf 'kept\n' > "$record"
rm -rf "$work"
work=$(mktemp -d)
start_in_window lab "$program" --scale 1 --lab --record "$record"
start_study 1
request 1 1 1 0 1 0
await 10 "the curve in the last columns" region_has 626 131 8 343 "$magenta"
sleep 0.3
save_screenshot "$config/shot.png" picture_has 626 131 8 343 "$magenta"
key Escape
await 10 "the menu after the request" region_has 200 110 21 11 "$red"
key Escape
expect_exit 0

texts=$(identify -verbose "$config/shot.png")
grep -q "Description: exact formulas; T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0 (damped: rise time 10-90 % 1.63757, overshoot 16.3034 %, peak time 3.6276, .*natural frequency 1)" <<< "$texts" ||
    fail "the picture's Description is not the curve's: $(grep -i -A1 description <<< "$texts")"
grep -q "Software: dynchar [0-9]" <<< "$texts" || fail "the picture names no Software"
grep -qi "Creation Time" <<< "$texts" || fail "the picture has no Creation Time"
grep -q "dynchar: exact, T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0, damped: rise time 10-90 % 1.63757, overshoot 16.3034 %, peak time 3.6276" "$work/stdout" ||
    fail "the measured values are not on standard output: $(head -c 500 "$work/stdout")"
[[ $(head -n 1 "$record") == kept ]] || fail "the record lost what it held"
# A file that was there gets no header: only the curve's line.
grep -q ",exact,1,1,1,0,1,0,damped,,1.63757,16.3034,3.6276," "$record" || fail "the record holds no line of the curve: $(cat "$record")"
grep -q "^date_time," "$record" && fail "a header went into a file that was not new: $(cat "$record")"

# The record made at the start is a folder by the time of the curve.
rm -rf "$work"
work=$(mktemp -d)
lost=$config/lost.csv
start_in_window lab "$program" --scale 1 --record "$lost"
rm "$lost" && mkdir "$lost"
start_study 1
request 1 1 1 0 1 0
told="dynchar — cannot append this curve to the record '$lost': Is a directory"
expect_window_title_soon "$told"
expect_window_title_soon "dynchar (record not kept)"
grep -qxF "$told" "$work/stderr" || fail "standard error lacks '$told': $(head -c 500 "$work/stderr")"
key Escape
await 10 "the menu after the request" region_has 200 110 21 11 "$red"
key Escape
expect_exit 0
echo "PASS: settings give the title \"dynchar (exact)\"; a picture carries its mode and parameters; --lab measures, --record appends and says when it cannot"
