#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, which is stopped afterwards.
#   scripts/with-xvfb.sh COMMAND [ARGS...]
# Xvfb chooses a free display number itself (-displayfd), so that runs started at the same time
# never share, or stop, one another's server.
set -euo pipefail

number_file=$(mktemp /tmp/with-xvfb.XXXXXX)
log=$number_file.log
exec {number_fd}>"$number_file"
# A server whose run is killed (SIGKILL, which leaves no trap to stop it) is ended as well: it
# gets SIGTERM when this shell is gone.
setpriv --pdeathsig TERM Xvfb -displayfd "$number_fd" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
xvfb_pid=$!
exec {number_fd}>&-
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file" "$log"' EXIT

# Xvfb writes the number once it accepts clients.
for _ in $(seq 100); do
    [[ -s $number_file ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; cat "$log" >&2; exit 1; }
    sleep 0.1
done
display=":$(tr -d '[:space:]' <"$number_file")"
if [[ $display == ":" ]] || ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    echo "with-xvfb: Xvfb did not answer" >&2
    cat "$log" >&2
    exit 1
fi

# The server's process is named too, so that a caller can tell that it was stopped.
DISPLAY="$display" WITH_XVFB_SERVER_PID=$xvfb_pid "$@"
