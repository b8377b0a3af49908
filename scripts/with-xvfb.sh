#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, which is stopped afterwards.
#   scripts/with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

display=""
for n in $(seq 90 140); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "with-xvfb: no free X display number" >&2; exit 1; }

log=/tmp/xvfb-${display#:}.log
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; cat "$log" >&2; exit 1; }
    sleep 0.1
done
xdpyinfo -display "$display" >/dev/null 2>&1 || { echo "with-xvfb: Xvfb did not answer" >&2; exit 1; }

DISPLAY="$display" "$@"
