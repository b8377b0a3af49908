#!/usr/bin/env bash
# The program in a real window: the menu appears with "Program" marked, the down key moves the
# marker, Enter on "Titulka" shows the title page, a key brings the menu back with "Titulka"
# marked, and Esc ends the process with status 0.
#
#   bash menu_title.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: menu_title.sh path/to/dynchar}
[[ -n ${DISPLAY:-} ]] || { echo "FAIL: DISPLAY is not set" >&2; exit 2; }
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $work/shot.png ]]; then
        local keep=${TMPDIR:-/tmp}/menu_title-failure.png
        cp "$work/shot.png" "$keep" && echo "      the last window picture is in $keep" >&2
    fi
    exit 1
}

(cd "$work" && exec "$program") >"$work/stdout" 2>"$work/stderr" &
pid=$!

window=$(timeout 10 xdotool search --sync --name dynchar 2>/dev/null | head -n 1)
[[ -n $window ]] || fail "no window named dynchar appeared within 10 s"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be focused"

# The window shows the 640 x 480 screen scaled by a whole factor.
width=$(timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
(( width >= 640 )) || fail "the window is $width pixels wide"
scale=$((width / 640))

shoot() { timeout 10 import -window "$window" "png:$work/shot.png" || fail "could not take a picture of the window"; }
# The colour of the screen pixel (x, y) as RRGGBB, read from the last picture.
colour_at() { convert "$work/shot.png" -format "%[hex:p{$(($1 * scale + scale / 2)),$(($2 * scale + scale / 2))}]" info:; }
# True when the screen rectangle holds at least one pixel of the colour.
region_has() {
    convert "$work/shot.png" -crop "$(($3 * scale))x$(($4 * scale))+$(($1 * scale))+$(($2 * scale))" +repage \
        -format %c histogram:info: | grep -qi "#$5"
}

readonly red=AA0000 lightgreen=55FF55 darkgray=555555 yellow=FFFF55 black=000000 magenta=AA00AA

# Waits up to 5 s for the left marker place of item 1, 2 or 3 to be red, and checks that the other
# two are light green and the ellipses still there.
expect_marked() {
    local item=$1 ys=(0 115 205 285) deadline=$((SECONDS + 5)) i
    while :; do
        shoot
        [[ $(colour_at 210 "${ys[item]}") == "$red" ]] && break
        (( SECONDS < deadline )) || fail "item $item is not marked after 5 s (its marker place shows $(colour_at 210 "${ys[item]}"))"
        sleep 0.1
    done
    for i in 1 2 3; do
        (( i == item )) && continue
        [[ $(colour_at 210 "${ys[i]}") == "$lightgreen" ]] || fail "item $i is marked too, with item $item"
        [[ $(colour_at 390 "${ys[i]}") == "$lightgreen" ]] || fail "item $i is marked too, with item $item"
    done
    [[ $(colour_at 390 "${ys[item]}") == "$red" ]] || fail "item $item has no right marker"
    [[ $(colour_at 240 "${ys[item]}") == "$darkgray" ]] || fail "no ellipse at item $item"
    [[ $(colour_at 225 "${ys[item]}") == "$yellow" ]] || fail "no ellipse outline at item $item"
    [[ $(colour_at 5 5) == "$lightgreen" ]] || fail "the background is not light green"
}

key() { timeout 10 xdotool key "$1" || fail "xdotool could not send $1"; }

expect_marked 1
key Down
expect_marked 2

key Return
# The title page: black, the author's lines magenta (text row 15, columns 48 to 76; the text
# screen's 400 rows are centred in the 480).
deadline=$((SECONDS + 5))
while :; do
    shoot
    [[ $(colour_at 5 5) == "$black" ]] && region_has 384 280 232 16 "$magenta" && break
    (( SECONDS < deadline )) || fail "the title page did not appear within 5 s"
    sleep 0.1
done

key x
expect_marked 2

key Escape
deadline=$((SECONDS + 10))
while kill -0 "$pid" 2>/dev/null; do
    (( SECONDS < deadline )) || fail "the program still runs 10 s after Esc"
    sleep 0.1
done
wait "$pid"
status=$?
pid=
(( status == 0 )) || fail "the program ended with status $status after Esc (stderr: $(head -c 500 "$work/stderr"))"
echo "PASS: menu, marker, title page and Esc in a window (scale $scale)"
