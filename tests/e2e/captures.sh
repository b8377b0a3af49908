#!/usr/bin/env bash
# Saving a picture under a window manager that takes PrintScreen for itself (openbox, started
# here with PrintScreen bound to a command of its own), from a folder that cannot be written:
# PrintScreen never reaches the program, Ctrl+F5 saves the picture into the user's pictures
# folder, the window's title and standard error say where, the title is back after three
# seconds, and the screen itself shows nothing of it.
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

shoot
compare -metric AE "$work/before.png" "$work/shot.png" null: 2>/dev/null \
    || fail "the screen changed while the title showed the message"

deadline=$((SECONDS + 6))
until [[ $(xdotool getwindowname "$window") == dynchar ]]; do
    (( SECONDS < deadline )) || fail "the title still reads '$(xdotool getwindowname "$window")' 6 s later"
    sleep 0.2
done

key Escape
expect_exit 0
echo "captures: Ctrl+F5 saved $file under openbox"
