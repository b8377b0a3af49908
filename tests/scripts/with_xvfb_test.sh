#!/usr/bin/env bash
# scripts/with-xvfb.sh started several times at once: each run gets an X server of its own (no
# two share a display, and none stops another's while it is in use), the command's exit status
# comes back, and no server is left behind, nor by a run that is killed (SIGKILL).
#   bash with_xvfb_test.sh path/to/scripts/with-xvfb.sh
set -uo pipefail
with_xvfb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=4
for i in $(seq "$runs"); do
    # Each run names its display, stays a while and then asks its server again.
    # Each run also names its server's process.
    bash "$with_xvfb" sh -c 'echo "$DISPLAY $WITH_XVFB_SERVER_PID" >"$1"; sleep 2;
                             xdpyinfo >/dev/null 2>&1 && exit 7' sh "$work/$i" &
done
failures=0
for job in $(jobs -p); do
    wait "$job"
    status=$?
    [[ $status == 7 ]] || { echo "FAIL: a run ended with status $status, not the command's 7" >&2; failures=1; }
done
distinct=$(cut -d' ' -f1 "$work"/* | sort -u | wc -l)
[[ $distinct == "$runs" ]] || { echo "FAIL: $runs runs used $distinct displays: $(cat "$work"/*)" >&2; failures=1; }
# By the process, not the display: another run on this machine may have taken a freed number.
while read -r display pid; do
    if [[ -z $pid ]]; then
        echo "FAIL: the run on $display was not told its server's process" >&2
        failures=1
    elif [[ $(ps -o comm= -p "$pid" 2>/dev/null) == Xvfb ]]; then
        echo "FAIL: the server on $display (process $pid) was left running" >&2
        failures=1
    fi
done < <(cat "$work"/*)

# A run killed while its command runs: its server ends too, within a few seconds.
bash "$with_xvfb" sh -c 'echo "$WITH_XVFB_SERVER_PID $$" >"$1"; exec sleep 60' sh "$work/killed" &
killed=$!
for _ in $(seq 100); do
    [[ -s $work/killed ]] && break
    sleep 0.1
done
kill -KILL "$killed"
wait "$killed" 2>/dev/null
pid='' command_pid=''
read -r pid command_pid <"$work/killed" 2>/dev/null || true
[[ -z $command_pid ]] || kill "$command_pid" 2>/dev/null  # the command, orphaned by the kill
for _ in $(seq 50); do
    [[ -n $pid && $(ps -o comm= -p "$pid" 2>/dev/null) == Xvfb ]] || break
    sleep 0.1
done
if [[ -z $pid ]]; then
    echo "FAIL: the killed run never started its command" >&2
    failures=1
elif [[ $(ps -o comm= -p "$pid" 2>/dev/null) == Xvfb ]]; then
    echo "FAIL: the server of a killed run (process $pid) was left running" >&2
    kill "$pid"
    failures=1
fi
exit "$failures"
