# shellcheck shell=bash
# Drives the program in a real X window; sourced by the end-to-end tests and the screenshot
# scripts. DISPLAY must name an X display.
#
#   source scripts/lib/window.sh
#   start_in_window NAME PROGRAM [ARGS...]  # starts it in a fresh folder ($work, or $start_dir
#                                  # when set) and finds its window; `launcher` may hold a
#                                  # command to start it through (setpriv ...)
#   key Down; typed "1 0 1"        # keys to the window
#   shoot; colour_at X Y           # a picture of the window; a screen pixel's colour, RRGGBB
#   region_has X Y W H RRGGBB      # a screen rectangle of the last picture holds the colour
#   expect_exit 0 [SECONDS]        # the program ends with that status within 10 s (or SECONDS)
#   start_window_manager           # openbox on the display, taking PrintScreen as desktops do
# Coordinates are those of the 640 x 480 screen; the window shows it scaled by $scale.

# Colours by name, RRGGBB, read from the program's own table of the sixteen colours.
palette_header=$(dirname "${BASH_SOURCE[0]}")/../../src/platform/colours.h
palette_rgb() {
    local rgb
    rgb=$(sed -n "s|^ *0x\([0-9A-F]\{6\}\), *// $1\$|\1|p" "$palette_header")
    [[ -n $rgb ]] || { echo "no colour $1 in $palette_header" >&2; exit 1; }
    echo "$rgb"
}
# shellcheck disable=SC2034  # for the scripts that source this file
{
    black=$(palette_rgb black) blue=$(palette_rgb blue) red=$(palette_rgb red) magenta=$(palette_rgb magenta)
    lightgray=$(palette_rgb lightgray) darkgray=$(palette_rgb darkgray)
    lightblue=$(palette_rgb lightblue) lightgreen=$(palette_rgb lightgreen)
    yellow=$(palette_rgb yellow) white=$(palette_rgb white)
    readonly black blue red magenta lightgray darkgray lightblue lightgreen yellow white
}

window_name=dynchar
work=
start_dir=
launcher=()
wm_pid=
pid=
window=
scale=1

cleanup_window() {
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $work ]] && rm -rf "$work"
}

fail() {
    echo "FAIL ($window_name): $*" >&2
    if [[ -n $work && -f $work/shot.png ]]; then
        local keep=${TMPDIR:-/tmp}/$window_name-failure.png
        cp "$work/shot.png" "$keep" && echo "      the last window picture is in $keep" >&2
    fi
    exit 1
}

# For the screenshot scripts: sets `program` (the argument, or build/dynchar) and, when no X
# display is there, runs the calling script again on a virtual X server of its own.
#   use_program_and_display NAME SCRIPT [PROGRAM]
use_program_and_display() {
    local name=$1 script=$2
    program=$(realpath "${3:-build/dynchar}")
    [[ -x $program ]] || { echo "$name: no program at $program (build it first)" >&2; exit 1; }
    if [[ -z ${DISPLAY:-} ]]; then
        exec bash scripts/with-xvfb.sh bash "$script" "$program"
    fi
}

start_in_window() {
    window_name=$1
    local program=$2
    shift 2
    [[ -n ${DISPLAY:-} ]] || { echo "FAIL ($window_name): DISPLAY is not set" >&2; exit 2; }
    [[ -n $work ]] || work=$(mktemp -d)
    trap cleanup_window EXIT
    (cd "${start_dir:-$work}" && exec "${launcher[@]}" "$program" "$@") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(timeout 10 xdotool search --sync --name dynchar 2>/dev/null | head -n 1)
    [[ -n $window ]] || fail "no window named dynchar appeared within 10 s (stderr: $(head -c 500 "$work/stderr"))"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be focused"
    local width
    width=$(timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    (( width >= 640 )) || fail "the window is $width pixels wide"
    scale=$((width / 640))
}

key() { timeout 10 xdotool key "$@" || fail "xdotool could not send $*"; }
typed() { timeout 10 xdotool type --delay 30 "$1" || fail "xdotool could not type $1"; }

shoot() { timeout 10 import -window "$window" "png:$work/shot.png" || fail "could not take a picture of the window"; }
colour_at() {
    convert "$work/shot.png" -format "%[hex:p{$(($1 * scale + scale / 2)),$(($2 * scale + scale / 2))}]" info:
}
region_has() {
    convert "$work/shot.png" -crop "$(($3 * scale))x$(($4 * scale))+$(($1 * scale))+$(($2 * scale))" +repage \
        -format %c histogram:info: | grep -qi "#$5"
}

# Takes pictures until the condition (a command) holds, for at most `seconds`.
await() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while :; do
        shoot
        "$@" && return
        (( SECONDS < deadline )) || fail "$what: not seen within $seconds s"
        sleep 0.1
    done
}

# Presses PrintScreen until the program has saved a picture for which the condition (a command
# given the file's path) holds, and moves the picture to `target`.
save_screenshot() {
    local target=$1
    shift
    local deadline=$((SECONDS + 10)) file
    while (( SECONDS < deadline )); do
        rm -f "$work"/dynchar-*.png
        key Print
        file=
        for _ in $(seq 50); do
            file=$(find "$work" -maxdepth 1 -name 'dynchar-*.png' -print -quit)
            [[ -n $file ]] && break
            sleep 0.1
        done
        [[ -n $file ]] || fail "PrintScreen saved no picture within 5 s"
        sleep 0.2  # the file is complete once the program has closed it
        if "$@" "$file"; then
            mv "$file" "$target"
            echo "$window_name: wrote $target"
            return
        fi
        sleep 0.3
    done
    fail "no picture for $target showed what was expected within 10 s"
}

expect_window_title() {
    local shown
    shown=$(timeout 5 xdotool getwindowname "$window")
    [[ $shown == "$1" ]] || fail "the window's title is '$shown', not '$1'"
}

# From the menu with "Program" marked: "Program", past the introduction, and COUNT requests.
#   start_study 1
start_study() {
    await 10 "the menu with Program marked" region_has 200 110 21 11 "$red"
    key Return
    await 10 "the introduction" region_has 35 40 400 8 "$red"
    key x
    typed "$1"
    key Return
}

# On the legend screen: the key q and the values T1 T2 K Xn Xk Q, each on its own prompt's row.
# Returns once they are typed; the curve is being drawn.
#   request 1 2 1 0 1 0
request() {
    local value
    await 10 "the legend" region_has 70 5 400 8 "$white"
    key q
    for value in "$@"; do
        typed "$value"
        key Return
    done
}

# Esc ends the last request of a study, Esc on the menu the program, with status 0;
# the next start_in_window starts afresh.
end_request_and_program() {
    key Escape
    await 10 "the menu after the request" region_has 200 110 21 11 "$red"
    key Escape
    expect_exit 0
    cleanup_window
    work=
}

expect_exit() {
    local expected=$1 seconds=${2:-10} status
    local deadline=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        (( SECONDS < deadline )) || fail "the program still runs $seconds s after the last key"
        sleep 0.1
    done
    wait "$pid"
    status=$?
    pid=
    (( status == expected )) || fail "the program ended with status $status (stderr: $(head -c 500 "$work/stderr"))"
}

# True when a picture the program saved (unscaled) holds the colour in its rectangle:
#   picture_has X Y W H RRGGBB FILE
picture_has() {
    convert "$6" -crop "$3x$4+$1+$2" +repage -format %c histogram:info: | grep -qi "#$5"
}

# Starts openbox on the display, PrintScreen bound to a command of its own as desktops bind it;
# the window manager is stopped with the program. Call it before start_in_window.
start_window_manager() {
    [[ -n $work ]] || work=$(mktemp -d)
    trap cleanup_window EXIT
    cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="Print"><action name="Execute"><command>true</command></action></keybind>
  </keyboard>
</openbox_config>
XML
    # Openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) as soon as it takes the
    # screen, but loses the map request of a window mapped before it has finished starting; its
    # theme's name (_OB_THEME) is the last thing it sets before it takes requests. On a loaded
    # machine it can fail to connect to the X server: it is started again, three times at most.
    local deadline=$((SECONDS + 20)) _
    for _ in 1 2 3; do
        openbox --sm-disable --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
        wm_pid=$!
        while kill -0 "$wm_pid" 2>/dev/null && (( SECONDS < deadline )); do
            xprop -root _NET_SUPPORTING_WM_CHECK _OB_THEME 2>/dev/null | grep -q "^_OB_THEME(" && return
            sleep 0.1
        done
        (( SECONDS < deadline )) || break
    done
    fail "openbox did not finish starting within 20 s: $(head -c 500 "$work/openbox.log")"
}
