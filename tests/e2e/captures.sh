#!/usr/bin/env bash
# Saving a picture under a window manager that takes PrintScreen for itself (openbox, started
# here with PrintScreen bound to a command of its own), from a folder that cannot be written:
# PrintScreen never reaches the program, Ctrl+F5 saves the picture into the user's pictures
# folder, the window's title and standard error say where, a notice on the screen says so too
# (in fullscreen as well) and is gone with the title's message after three seconds, and the saved
# picture holds nothing of it. With a home that cannot be written either, the notice names the
# reason, "Permission denied".
#
#   bash captures.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: captures.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"

work=$(mktemp -d)
chmod 755 "$work"
start_window_manager

# A home of its own, and a current folder that its user cannot write: root writes everywhere,
# so as root the program runs as nobody, from a copy it may read.
mkdir -p "$work/home" "$work/read-only" "$work/bin"
cp "$program" "$work/bin/dynchar"
chmod 755 "$work/bin" "$work/bin/dynchar"
chmod 555 "$work/read-only"
if (( $(id -u) == 0 )); then
    chown 65534:65534 "$work/home"
    launcher=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset XDG_PICTURES_DIR
start_dir=$work/read-only
start_in_window captures "$work/bin/dynchar" --scale 1
await 10 "the menu with Program marked" region_has 200 110 21 11 "$red"
cp "$work/shot.png" "$work/before.png"

pictures() { ls "$work"/read-only/*.png "$work"/home/Pictures/*.png 2>/dev/null; }

key Print
sleep 1.5
[[ -z $(pictures) ]] || fail "PrintScreen reached the program under openbox: $(pictures)"

key ctrl+F5
file=
for _ in $(seq 50); do
    file=$(find "$work/home/Pictures" -name "dynchar-*.png" 2>/dev/null | head -n 1)
    [[ -n $file ]] && break
    sleep 0.1
done
[[ -n $file ]] || fail "Ctrl+F5 saved no picture in ~/Pictures within 5 s (stderr: $(cat "$work/stderr"))"
sleep 0.2
picture_has 200 110 21 11 "$red" "$file" || fail "the picture does not show the menu"
(( $(pictures | wc -l) == 1 )) || fail "more than one picture: $(pictures)"

line="dynchar — saved $file"
grep -qxF "$line" "$work/stderr" || fail "standard error lacks '$line': $(cat "$work/stderr")"
title=$(xdotool getwindowname "$window")
[[ $title == "$line" ]] || fail "the title reads '$title', not '$line'"

# The notice: a blue box at the bottom of the picture, which the saved picture lacks.
await 3 "the notice on the screen" region_has 8 440 624 34 "$blue"
picture_has 8 440 624 34 "$blue" "$file" && fail "the saved picture holds the notice"

deadline=$((SECONDS + 6))
until [[ $(xdotool getwindowname "$window") == dynchar ]]; do
    (( SECONDS < deadline )) || fail "the title still reads '$(xdotool getwindowname "$window")' 6 s later"
    sleep 0.2
done
await 3 "the screen without the notice" compare -metric AE "$work/before.png" "$work/shot.png" null:

# In fullscreen: the notice on the screen, none in the picture.
key alt+Return
sleep 0.5
rm -f "$file"
key ctrl+F5
for _ in $(seq 50); do
    file=$(find "$work/home/Pictures" -name "dynchar-*.png" 2>/dev/null | head -n 1)
    [[ -n $file ]] && break
    sleep 0.1
done
[[ -n $file ]] || fail "Ctrl+F5 in fullscreen saved no picture within 5 s"
sleep 0.2
picture_has 8 440 624 34 "$blue" "$file" && fail "the picture saved in fullscreen holds the notice"
fullscreen_notice() {
    timeout 10 import -window root "png:$work/root.png" &&
        convert "$work/root.png" -format %c histogram:info: | grep -qi "#$blue"
}
await 3 "the notice in fullscreen" fullscreen_notice
key alt+Return
window_width() { timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
deadline=$((SECONDS + 5))
until [[ $(window_width) == 640 ]]; do
    (( SECONDS < deadline )) || fail "the window did not leave fullscreen within 5 s"
    sleep 0.1
done
# Esc once the notice is gone, as a user would press it: right after leaving fullscreen with
# a notice up, SDL 2.26 sometimes meets an X error (BadWindow) as the window closes.
deadline=$((SECONDS + 6))
until [[ $(xdotool getwindowname "$window") == dynchar ]]; do
    (( SECONDS < deadline )) || fail "the title still reads '$(xdotool getwindowname "$window")' 6 s later"
    sleep 0.2
done

key Escape
expect_exit 0
echo "captures: Ctrl+F5 saved $file under openbox, with a notice on the screen in a window and in fullscreen"

# A home that cannot be written, from a current folder that cannot be written: the notice and
# the title name every folder tried with its own reason.
rm -rf "$work/home/Pictures"
chmod 555 "$work/home"
window=
start_in_window captures-denied "$work/bin/dynchar" --scale 1
await 10 "the menu with Program marked" region_has 200 110 21 11 "$red"
key ctrl+F5
deadline=$((SECONDS + 5))
until grep -q "cannot save" "$work/stderr"; do
    (( SECONDS < deadline )) || fail "no line on standard error 5 s after Ctrl+F5: $(cat "$work/stderr")"
    sleep 0.1
done
denied="dynchar — cannot save: the current folder $work/read-only: Permission denied; $work/home/Pictures: Permission denied"
grep -qxF "$denied" "$work/stderr" || fail "standard error lacks '$denied': $(cat "$work/stderr")"
await 3 "the notice of the failure" region_has 8 420 624 54 "$blue"
key Escape
expect_exit 0
echo "captures: with a home that cannot be written, the notice names 'Permission denied'"
