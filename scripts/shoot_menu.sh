#!/usr/bin/env bash
# Takes the README's pictures of the main menu and the title page with the program's own
# screenshot key (PrintScreen), under an X display: DISPLAY if it is set, else a virtual X
# server of its own.
#   scripts/shoot_menu.sh [path/to/dynchar]      (default build/dynchar)
# Writes docs/menu.png and docs/title.png.
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/dynchar}")
[[ -x $program ]] || { echo "shoot_menu: no program at $program (build it first)" >&2; exit 1; }
if [[ -z ${DISPLAY:-} ]]; then
    exec bash scripts/with-xvfb.sh bash "$0" "$program"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "shoot_menu: $*" >&2; exit 1; }

(cd "$work" && exec "$program") >/dev/null 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --name dynchar | head -n 1)
[[ -n $window ]] || fail "no window named dynchar appeared within 10 s"
timeout 10 xdotool windowfocus --sync "$window"

# True when the picture's rectangle (x, y, width, height) holds a pixel of the colour.
shot_has() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info: | grep -qi "#$6"
}
# Presses PrintScreen until the program has saved a picture whose rectangle (x, y, width,
# height) shows the colour (a blinking text may be in its dark phase); moves it to $1.
shoot() {
    local target=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 deadline=$((SECONDS + 10)) file
    while (( SECONDS < deadline )); do
        rm -f "$work"/dynchar-*.png
        timeout 5 xdotool key Print
        for _ in $(seq 50); do
            file=$(ls "$work"/dynchar-*.png 2>/dev/null | head -n 1 || true)
            [[ -n $file ]] && break
            sleep 0.1
        done
        [[ -n $file ]] || fail "PrintScreen saved no picture within 5 s"
        sleep 0.2  # the file is complete once the program has closed it
        if shot_has "$file" "$x" "$y" "$w" "$h" "$colour"; then
            mv "$file" "$target"
            echo "shoot_menu: wrote $target"
            return
        fi
        sleep 0.3
    done
    fail "no picture for $target showed #$colour in ${w}x$h+$x+$y within 10 s"
}

# The menu (640 x 480), "Program" marked: its left marker place red.
shoot docs/menu.png 200 110 21 11 AA0000

# The title page (the 640 x 400 text screen), taken while its blinking lines are shown: white
# in "КУРСОВА РОБОТА" (row 6, columns 32 to 45).
timeout 5 xdotool key Down Return
shoot docs/title.png 256 96 112 16 FFFFFF

# A key leaves the page (Esc included), then Esc ends the program.
timeout 5 xdotool key x Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program ended with status $?"
pid=
