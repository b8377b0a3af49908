#!/usr/bin/env bash
# PrintScreen, changes of size and Alt+Enter all at once, with no window manager on the display
# (nothing then stands between a size asked for and the window's new size, and the window's
# surface can fall behind it): no X error ends the program, which still answers its keys
# afterwards and ends with status 0. The test command runs a short storm; scripts/stress-tests.sh
# runs longer ones, again and again.
#
#   bash storm.sh path/to/dynchar [STEPS]      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=$(realpath "${1:?usage: storm.sh path/to/dynchar [STEPS]}")
steps=${2:-25}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"

work=$(mktemp -d)
start_in_window storm "$program" --scale 1
await 10 "the menu with Program marked" region_has 200 110 21 11 "$red"

# Sizes within the display and beyond it (which the program puts back itself).
sizes=(700x520 1600x1200 640x480 1280x1024 300x200 1100x610)
# Three hands at once: PrintScreen, a new size, Alt+Enter, each as fast as xdotool goes.
storm_hand() {
    local hand=$1 step
    for step in $(seq "$steps"); do
        kill -0 "$pid" 2>/dev/null || return
        case $hand in
        print) xdotool key --window "$window" Print ;;
        size) xdotool windowsize "$window" "${sizes[step % ${#sizes[@]}]}" ;;
        fullscreen) xdotool key --window "$window" alt+Return ;;
        esac >/dev/null 2>&1
    done
}
hands=()
for hand in print size fullscreen; do
    storm_hand "$hand" &
    hands+=($!)
done
wait "${hands[@]}"
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    pid=
    fail "the program ended during the storm with status $status (stderr: $(tail -c 400 "$work/stderr"))"
fi
saved=$(find "$work" -maxdepth 1 -name 'dynchar-*.png' | wc -l)
(( saved > 0 )) || fail "PrintScreen saved no picture during the storm"
# The keys of the storm may still be queued (each Alt+Enter waits a moment for a window manager
# that is not there): Esc comes after them.
timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be focused after the storm"
key Escape
expect_exit 0 60
grep -q "X Error\|BadValue" "$work/stderr" && fail "an X error was reported: $(grep -m 3 "X Error\|BadValue\|request" "$work/stderr")"
echo "storm: $steps steps of each hand, $saved pictures saved, the program went on and ended with status 0"
