#!/usr/bin/env bash
# The window options of the real program, and its icon: --scale sets the window's whole factor,
# --fullscreen opens it over the whole display, --captures sends the pictures into the folder
# named; a refused command line opens no window and ends with status 2.
#
#   bash options.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=$(realpath "${1:?usage: options.sh path/to/dynchar}")
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"

# The size of the window, as WIDTHxHEIGHT.
window_size() { timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9x]*\).*/\1/p'; }

# Starts the program with the arguments, waits for the menu, checks the window's size, ends it.
expect_window() {
    local size=$1
    shift
    start_in_window "options $*" "$program" "$@"
    # Anywhere on the screen: in fullscreen the picture is letterboxed.
    await 10 "the menu's red markers" region_has 0 0 640 480 "$red"
    local deadline=$((SECONDS + 5))
    until [[ $(window_size) == "$size" ]]; do
        (( SECONDS < deadline )) || fail "the window is $(window_size), not $size"
        sleep 0.1
    done
    key Escape
    expect_exit 0
    rm -f "$work"/stdout "$work"/stderr "$work"/shot.png
}

read -r display_width display_height < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
expect_window 640x480 --scale 1
# The window carries the program's icon, which a task bar shows.
start_in_window "options icon" "$program"
await 10 "the menu's red markers" region_has 0 0 640 480 "$red"
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (64 x 64)" || fail "the window has no 64 x 64 icon"
key Escape
expect_exit 0
expect_window 1280x960 --scale=2

# --captures: Ctrl+F5 saves into the folder named, and says so on standard error.
shots=$work/shots
mkdir "$shots"
start_in_window "options --captures" "$program" --captures "$shots"
await 10 "the menu with Program marked" region_has 200 110 21 11 "$red"
key ctrl+F5
file=
for _ in $(seq 50); do
    file=$(find "$shots" -name "dynchar-*.png" | head -n 1)
    [[ -n $file ]] && break
    sleep 0.1
done
[[ -n $file ]] || fail "Ctrl+F5 saved nothing in $shots within 5 s (stderr: $(cat "$work/stderr"))"
[[ -z $(ls "$work"/dynchar-*.png 2>/dev/null) ]] || fail "a picture went into the current folder as well"
key Escape
expect_exit 0
grep -qxF "dynchar — saved $file" "$work/stderr" || fail "standard error does not name $file: $(cat "$work/stderr")"

# A refused command line: status 2 and the reason on standard error, no window, even with a
# display there.
window_name="options --scale 0"
err=$(timeout 10 "$program" --scale 0 2>&1 >/dev/null </dev/null)
status=$?
(( status == 2 )) || fail "--scale 0 ended with status $status"
[[ ${err%%$'\n'*} == "dynchar: --scale needs a whole number from 1 to 16, not '0'" ]] || fail "--scale 0 said: $err"
[[ -z $(xdotool search --name dynchar 2>/dev/null) ]] || fail "a window named dynchar is open"
# --fullscreen, which takes a window manager to act on it.
start_window_manager
expect_window "${display_width}x${display_height}" --fullscreen

echo "options: --scale, --fullscreen, --captures and a refused line work in the window"
