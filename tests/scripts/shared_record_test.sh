#!/usr/bin/env bash
# A record in a folder that a lab's students share: two users (made here, removed after) write
# to one record file through runuser, the first making it with a usual umask of 022; the second
# can append, and the lines of both writing at once stay whole. Two folders that are meant to be
# shared: a setgid folder of the lab's group (2775), and one that everyone may write to (1777,
# and 1757 of another group, which may not: the file is still the group's to write too); a
# folder of one's own keeps the file 0644.
#
#   bash shared_record_test.sh path/to/record_append
set -u
writer=${1:?usage: shared_record_test.sh path/to/record_append}
if [[ $(id -u) != 0 ]] || ! command -v runuser >/dev/null || ! command -v useradd >/dev/null; then
    echo "SKIP: making two users needs root, runuser and useradd"
    exit 77
fi

tag=$$
group=dynlab$tag first=dynlaba$tag second=dynlabb$tag
work=$(mktemp -d)
cleanup() {
    userdel "$first" 2>/dev/null
    userdel "$second" 2>/dev/null
    groupdel "$group" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
chmod 755 "$work"
groupadd "$group" || fail "groupadd"
useradd -M -N -g users -G "$group" -s /bin/sh "$first" || fail "useradd"
useradd -M -N -g users -G "$group" -s /bin/sh "$second" || fail "useradd"
install -m 755 "$writer" "$work/record_append"

as() {  # as USER FILE COUNT: the user appends COUNT lines with umask 022
    local user=$1
    shift
    # shellcheck disable=SC2016  # $0 and $@ are the inner shell's, given after the script
    timeout 20 runuser -u "$user" -- sh -c 'umask 022; exec "$0" "$@"' "$work/record_append" "$@"
}

for folder_mode in 2775 1777 1757; do
    folder=$work/lab-$folder_mode
    folder_group=$group
    [[ $folder_mode == 1757 ]] && folder_group=root  # neither user's group: they write as everyone else
    install -d -m "$folder_mode" -g "$folder_group" "$folder"
    record=$folder/dynchar.csv
    as "$first" "$record" 1 || fail "the first user cannot make the record in a $folder_mode folder"
    mode=$(stat -c %a "$record")
    owner_group=$(stat -c %G "$record")
    case $folder_mode in
        2775) [[ $mode == 664 && $owner_group == "$group" ]] || fail "a record made in a 2775 folder is $mode, group $owner_group" ;;
        1777 | 1757) [[ $mode == 666 ]] || fail "a record made in a $folder_mode folder is $mode" ;;
    esac
    as "$second" "$record" 1 || fail "the second user cannot append to the record in a $folder_mode folder"
    # Both at once, many lines each: every line whole.
    as "$first" "$record" 200 &
    as "$second" "$record" 200 || fail "the second user's lines failed"
    wait $! || fail "the first user's lines failed"
    header=$(head -n 1 "$record")
    [[ $header == date_time,* ]] || fail "the record does not start with its header: $header"
    lines=$(wc -l < "$record")
    (( lines == 403 )) || fail "the record holds $lines lines, not 403"
    fields=$(awk -F, '{ print NF }' "$record" | sort -u)
    [[ $fields == "$(head -n 1 "$record" | awk -F, '{ print NF }')" ]] || fail "lines of other lengths: $fields"
done

# A folder of one's own is not shared: the record stays 0644.
own=$work/own
install -d -m 755 -o "$first" "$own"
as "$first" "$own/dynchar.csv" 1 || fail "a record in one's own folder"
[[ $(stat -c %a "$own/dynchar.csv") == 644 ]] || fail "a record in one's own folder is $(stat -c %a "$own/dynchar.csv")"
echo "PASS: two users share a record in a 2775, a 1777 and a 1757 folder; their lines stay whole"
