#!/usr/bin/env bash
# The program in a real window: the menu appears with "Program" marked, the down key moves the
# marker, Enter on "Titulka" shows the title page, a key brings the menu back with "Titulka"
# marked, and Esc ends the process with status 0.
#
#   bash menu_title.sh path/to/dynchar      (DISPLAY names an X display, e.g. Xvfb)
set -u

program=${1:?usage: menu_title.sh path/to/dynchar}
# shellcheck source=scripts/lib/window.sh
source "$(dirname "$0")/../../scripts/lib/window.sh"
start_in_window menu_title "$program"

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
expect_exit 0
echo "PASS: menu, marker, title page and Esc in a window (scale $scale)"
