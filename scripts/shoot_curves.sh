#!/usr/bin/env bash
# Takes the README's pictures of the three kinds of curve with the program's own screenshot key
# (PrintScreen), in one study run of three requests, under an X display: DISPLAY if it is set,
# else a virtual X server of its own.
#   scripts/shoot_curves.sh [path/to/dynchar]      (default build/dynchar)
# Writes docs/curve_first_order.png (T1 = 1, T2 = 0), docs/curve_second_order.png (T1 = 3,
# T2 = 1) and docs/curve_damped.png (T1 = 1, T2 = 1), each with K = 1, Xn = 0, Xk = 1, Q = 0.
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/dynchar}")
[[ -x $program ]] || { echo "shoot_curves: no program at $program (build it first)" >&2; exit 1; }
if [[ -z ${DISPLAY:-} ]]; then
    exec bash scripts/with-xvfb.sh bash "$0" "$program"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "shoot_curves: $*" >&2; exit 1; }

(cd "$work" && exec "$program") >/dev/null 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --name dynchar | head -n 1)
[[ -n $window ]] || fail "no window named dynchar appeared within 10 s"
timeout 10 xdotool windowfocus --sync "$window"
width=$(timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
scale=$((width / 640))

# True when the window's screen rectangle (x, y, width, height) holds a pixel of the colour.
window_has() {
    timeout 10 import -window "$window" "png:$work/window.png"
    convert "$work/window.png" -crop "$(($3 * scale))x$(($4 * scale))+$(($1 * scale))+$(($2 * scale))" +repage \
        -format %c histogram:info: | grep -qi "#$5"
}
# Waits up to 10 s for the window's rectangle to show the colour.
await() {
    local deadline=$((SECONDS + 10))
    until window_has "$@"; do
        (( SECONDS < deadline )) || fail "the window did not show #$5 in $3x$4+$1+$2 within 10 s"
        sleep 0.1
    done
}
# Presses PrintScreen and moves the picture the program saves to $1.
shoot() {
    local target=$1 file=
    rm -f "$work"/dynchar-*.png
    timeout 5 xdotool key Print
    for _ in $(seq 50); do
        file=$(ls "$work"/dynchar-*.png 2>/dev/null | head -n 1 || true)
        [[ -n $file ]] && break
        sleep 0.1
    done
    [[ -n $file ]] || fail "PrintScreen saved no picture within 5 s"
    sleep 0.2  # the file is complete once the program has closed it
    mv "$file" "$target"
    echo "shoot_curves: wrote $target"
}

# One request: the key q, the six values on their own rows (T1, T2, K, Xn, Xk, Q), and the
# picture once the curve has reached the plot's last columns.
curve() {
    local target=$1 value
    shift
    await 70 5 400 8 FFFFFF         # the legend
    timeout 5 xdotool key q
    for value in "$@"; do
        timeout 5 xdotool type --delay 30 "$value"
        timeout 5 xdotool key Return
    done
    await 626 131 8 343 AA00AA      # the curve in the last columns of the plot area
    shoot "$target"
    timeout 5 xdotool key Escape
}

await 200 110 21 11 AA0000          # the menu, "Program" marked
timeout 5 xdotool key Return
await 35 40 400 8 AA0000            # the introduction's red texts
timeout 5 xdotool key x
timeout 5 xdotool type --delay 30 3
timeout 5 xdotool key Return
curve docs/curve_first_order.png 1 0 1 0 1 0
curve docs/curve_second_order.png 3 1 1 0 1 0
curve docs/curve_damped.png 1 1 1 0 1 0

await 200 110 21 11 AA0000          # the menu again after the third request
timeout 5 xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program ended with status $?"
pid=
