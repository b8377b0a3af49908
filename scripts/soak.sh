#!/usr/bin/env bash
# A long run of the real program in a window: random keys of the program's own (menu keys,
# digits, signs, points, parameter keys, Backspace, Enter, Esc), PrintScreen and Alt+Enter mixed
# in, and now and then a burst of changes of the window's size after which the window must show
# the program's own picture, for MINUTES (10 unless told). Reports the peak resident memory after the first minute and
# at the end (more than 5 % growth fails), the CPU the program takes while it waits for a key,
# that it is alive at the end, and that it then leaves with Esc at the menu with status 0.
#   scripts/soak.sh [MINUTES] [PROGRAM]      (PROGRAM: build/dynchar; runs on Xvfb without DISPLAY)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
program=$(realpath "${2:-build/dynchar}")
[[ -x $program ]] || { echo "soak: no program at $program (build it first)" >&2; exit 1; }
if [[ -z ${DISPLAY:-} ]]; then exec bash scripts/with-xvfb.sh bash "$0" "$minutes" "$program"; fi

# shellcheck source=scripts/lib/window.sh
source scripts/lib/window.sh
start_in_window soak "$program"

alive() { kill -0 "$pid" 2>/dev/null; }
kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status"; }
cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }  # time on a CPU so far

# The screen as the program sees it: PrintScreen, and the picture it saved (640 x 480, or 640 x
# 400 for the text screen, whatever the window's size). Counts the pictures and checks they are
# whole.
pictures=0
snap() {
    rm -f "$work"/dynchar-*.png
    key Print
    local file=
    for _ in $(seq 100); do
        file=$(find "$work" -maxdepth 1 -name 'dynchar-*.png' | head -n 1)
        [[ -n $file ]] && break
        alive || fail "the program ended (status $(wait "$pid"; echo $?)); stderr: $(head -c 300 "$work/stderr")"
        sleep 0.05
    done
    [[ -n $file ]] || fail "PrintScreen saved no picture within 5 s"
    [[ $(tail -c 8 "$file" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]] || fail "a screenshot is not whole"
    pictures=$((pictures + 1))
    mv "$file" "$work/snap.png"
}
pixels_sum() { convert "$work/snap.png" rgb:- | md5sum; }
colour_of() { convert "$work/snap.png" -format "%[hex:p{$1,$2}]" info:; }
at_menu() { [[ $(colour_of 5 5) == "$lightgreen" ]]; }
# The menu item whose markers are red: 1 "Program", 2 "Titulka", 3 "Exit".
marked_item() {
    local item ys=(0 115 205 285)
    for item in 1 2 3; do
        [[ $(colour_of 210 "${ys[item]}") == "$red" ]] && { echo "$item"; return; }
    done
    echo 0
}

# Waits until the picture holds still (a curve drawn to its end, keys handled): two pictures
# 0.3 s apart alike, for at most 8 s (the title page's cursor never holds still).
settle() {
    local before after deadline=$((SECONDS + 8))
    snap
    before=$(pixels_sum)
    while (( SECONDS < deadline )); do
        sleep 0.3
        snap
        after=$(pixels_sum)
        [[ $after == "$before" ]] && return 0
        before=$after
    done
    return 0
}

# Keys of the program, weighted: typing keys often, the keys that move between screens less.
# Esc, Up and Down are left to the menu's own turns (below): a burst that comes back to the menu
# must not end the program there.
keyset=(Return Return Return 0 1 2 3 4 5 6 7 8 9 minus period comma e space BackSpace
        q w e r p o Q x Tab Left Right Home F1)
random_keys() {
    local count=$((RANDOM % 8 + 1)) keys=()
    for _ in $(seq "$count"); do keys+=("${keyset[RANDOM % ${#keyset[@]}]}"); done
    (( RANDOM % 10 == 0 )) && keys+=(Print)
    (( RANDOM % 25 == 0 )) && keys+=(alt+Return)
    key --delay 30 "${keys[@]}"
}

# The CPU share of the program over 2 s while it waits for a key, in per cent.
idle_cpu() {
    local before after
    before=$(cpu_ns)
    sleep 2
    after=$(cpu_ns)
    awk -v d=$((after - before)) 'BEGIN { printf "%.3f", 100 * d / 2e9 }'
}

start=$SECONDS
end=$((start + minutes * 60))
rss_start='' hwm_start='' cycles=0 escapes=0 cpu_samples=() next_cpu=$((start + 20))
# At the menu: Up and Down a few times round, then Enter on "Program" or "Titulka", never "Exit".
menu_turn() {
    local marked target keys=()
    marked=$(marked_item)
    (( marked > 0 )) || fail "at the menu, but no item is marked"
    target=$((RANDOM % 2 + 1))
    for _ in $(seq $((RANDOM % 3 * 3))); do keys+=(Down); done
    if (( RANDOM % 2 )); then
        for _ in $(seq $(((target - marked + 3) % 3))); do keys+=(Down); done
    else
        for _ in $(seq $(((marked - target + 3) % 3))); do keys+=(Up); done
    fi
    key --delay 30 "${keys[@]}" Return
    menu_turns=$((menu_turns + 1))
}

# A burst of changes of size that ends at the size the window had, then the window against the
# program's picture (the last PrintScreen's), scaled and centred as the window shows it, once the
# notice of that PrintScreen is gone. Not on the text screen, whose cursor blinks.
resizes=0
resize_and_compare() {
    [[ $(identify -format %h "$work/snap.png") == 480 ]] || return 0
    local geometry width height factor deadline=$((SECONDS + 6))
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
    width=${geometry%x*} height=${geometry#*x}
    xdotool windowsize "$window" 800 600 windowsize "$window" "$width" "$height"
    resizes=$((resizes + 1))
    until [[ $(xdotool getwindowname "$window") == dynchar* && $(xdotool getwindowname "$window") != *—* ]]; do
        (( SECONDS < deadline )) || fail "the title still shows a message 6 s after a PrintScreen"
        sleep 0.1
    done
    factor=$(( width / 640 < height / 480 ? width / 640 : height / 480 ))
    (( factor >= 1 )) || factor=1
    convert "$work/snap.png" -scale "$((factor * 100))%" -background black -gravity center \
        -extent "${width}x${height}" "png:$work/expected.png"
    deadline=$((SECONDS + 5))
    until timeout 10 import -window "$window" "png:$work/window.png" &&
          compare -metric AE "$work/expected.png" "$work/window.png" null: 2>/dev/null; do
        (( SECONDS < deadline )) || { cp "$work/window.png" "$work/shot.png"; fail "after resize burst $resizes the window does not show the program's picture"; }
        sleep 0.2
    done
}

menu_turns=0
settle
while (( SECONDS < end )); do
    if at_menu; then menu_turn; else random_keys; fi
    settle
    cycles=$((cycles + 1))
    (( cycles % 8 == 0 )) && resize_and_compare
    # Esc only where it cannot end the program: everywhere but the menu, once all keys are handled.
    if ! at_menu && (( RANDOM % 4 == 0 )); then
        key Escape
        escapes=$((escapes + 1))
        settle
    fi
    if [[ -z $hwm_start ]] && (( SECONDS - start >= 60 )); then
        hwm_start=$(kib VmHWM)
        rss_start=$(kib VmRSS)
    fi
    if (( SECONDS >= next_cpu )); then
        cpu_samples+=("$(idle_cpu)")
        next_cpu=$((SECONDS + 30))
    fi
done
alive || fail "the program ended during the soak"
hwm_end=$(kib VmHWM)
rss_end=$(kib VmRSS)
[[ -n $hwm_start ]] || { hwm_start=$hwm_end; rss_start=$rss_end; }

# Back to the menu: Esc leaves a curve and the legend; at a prompt, where Esc does nothing, a
# 0 and Enter answers it (a count of 0 returns to the menu).
for _ in $(seq 60); do
    settle
    at_menu && break
    before=$(pixels_sum)
    key Escape
    settle
    [[ $(pixels_sum) == "$before" ]] && key --delay 30 0 Return
done
at_menu || fail "the menu did not come back"
key Escape
expect_exit 0

growth=$(awk -v a="$hwm_start" -v b="$hwm_end" 'BEGIN { printf "%.1f", 100 * (b - a) / a }')
cpu_list=${cpu_samples[*]:-none}
echo "soak: $resizes bursts of resizes, the window the program's picture after each"
echo "soak: $minutes min, $cycles bursts of keys ($menu_turns at the menu), $escapes Esc," \
     "$pictures screenshots (all whole)"
echo "soak: peak RSS $hwm_start kB after the first minute, $hwm_end kB at the end ($growth %);" \
     "RSS $rss_start kB, then $rss_end kB"
echo "soak: CPU while waiting for a key, % of a core: $cpu_list"
echo "soak: alive at the end; Esc at the menu ended it with status 0"
awk -v g="$growth" 'BEGIN { exit !(g <= 5) }' || fail "the peak RSS grew by $growth %"
