#!/usr/bin/env bash
# Files that an open would wait on for ever: a FIFO as the settings file, or as the settings'
# record, holds up no start (--version, --help and a run say what they say, the run with a
# notice), and a FIFO, a device or a folder given to --record or --captures is refused with
# status 2 and its reason.
#   bash odd_files_test.sh path/to/dynchar
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/config/dynchar"
mkfifo "$work/config/dynchar/dynchar.conf" "$work/record.fifo"
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/none
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER LC_ALL LC_MESSAGES LANG

# Each run is stopped after 5 s: status 124 is a start that waited on the FIFO.
run() {
    local expected=$1 what=$2
    shift 2
    printf 'xy' | timeout 5 "$program" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    (( status == expected )) || fail "$what: status $status, not $expected (stderr: $(head -c 300 "$work/err"))"
}

run 0 "--version with a FIFO as the settings file" --version
grep -q '^dynchar ' "$work/out" || fail "--version printed '$(cat "$work/out")'"
run 0 "--help with a FIFO as the settings file" --help
# Without a display the run ends at the graphics error, after the notice.
run 1 "a run with a FIFO as the settings file"
grep -qF "dynchar: $work/config/dynchar/dynchar.conf: not a regular file; not read" "$work/err" ||
    fail "no notice of the FIFO: $(cat "$work/err")"

# A FIFO as the settings' record is left out with a notice.
rm "$work/config/dynchar/dynchar.conf"
printf 'record = %s\n' "$work/record.fifo" >"$work/config/dynchar/dynchar.conf"
run 1 "a FIFO as the settings' record"
grep -qF "record = $work/record.fifo: cannot write there: not a regular file; no record is kept" "$work/err" ||
    fail "no notice of the settings' FIFO: $(cat "$work/err")"

rm "$work/config/dynchar/dynchar.conf"
mkdir "$work/folder"
while read -r option path reason; do
    run 2 "$option $path" "$option" "$path"
    grep -qF "$reason" "$work/err" || fail "$option $path: stderr lacks '$reason': $(head -c 300 "$work/err")"
done <<LIST
--record $work/record.fifo not a regular file
--record /dev/null not a regular file
--record $work/folder Is a directory
--captures $work/record.fifo not a folder
LIST

(( failures == 0 )) && echo "odd files: no start waited, every refusal said why"
exit $(( failures > 0 ))
