#!/usr/bin/env bash
# Losing the display: the program's X server is killed under it, or the server cuts its
# connection (xdotool windowkill), while it waits at the menu, shows the blinking title page or
# draws a curve. Every time it ends within 2 s with status 1 and a line on standard error.
#
#   bash display_loss.sh path/to/dynchar [RUNS]     (starts X servers of its own; 20 runs)
set -u

program=$(realpath "${1:?usage: display_loss.sh path/to/dynchar [RUNS]}")
runs=${2:-20}
work=$(mktemp -d)
xvfb_pid=
pid=

cleanup() {
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill -KILL "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL (display_loss, run $run): $*" >&2
    exit 1
}

# Starts an X server on a free display number, which Xvfb picks itself.
start_x() {
    rm -f "$work/display"
    # Started from a shell of its own, so that killing it is no job of ours to report.
    xvfb_pid=$(sh -c 'Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" >/dev/null 2>"$1/xvfb.log" & echo $!' sh "$work")
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.05
    done
    [[ -s $work/display ]] || fail "Xvfb did not start: $(head -c 300 "$work/xvfb.log")"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

for run in $(seq "$runs"); do
    start_x
    (cd "$work" && exec "$program") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(timeout 10 xdotool search --sync --name '^dynchar$' 2>/dev/null | head -n 1)
    [[ -n $window ]] || fail "no window appeared within 10 s"
    timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "the window could not be focused"
    case $((run % 3)) in
        1) where="at the menu" ;;
        2) where="on the title page"; timeout 5 xdotool key Down Return ;;
        0) where="while a curve is drawn"
           timeout 5 xdotool key Return x 1 Return Return
           sleep 0.2 ;;
    esac
    sleep "0.$((RANDOM % 4))"
    if (( run % 2 )); then
        how="the X server killed"
        kill -KILL "$xvfb_pid"
    else
        how="the connection cut"
        timeout 5 xdotool windowkill "$window" >/dev/null 2>&1
    fi
    start_ns=$(date +%s%N)
    while kill -0 "$pid" 2>/dev/null; do
        (( $(date +%s%N) - start_ns < 2000000000 )) || fail "$how $where: the program still runs after 2 s"
        sleep 0.02
    done
    wait "$pid"
    status=$?
    pid=
    (( status == 1 )) || fail "$how $where: the program ended with status $status"
    [[ -s $work/stderr ]] || fail "$how $where: nothing on standard error"
    kill -KILL "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
echo "PASS: the display lost $runs times; the program ended with status 1 within 2 s each time"
echo "      (it said: $(head -n 1 "$work/stderr"))"
