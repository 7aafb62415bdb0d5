#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The real q5 test against a full disk (a small tmpfs in a namespace of its own) and a folder
# it may not read (as an unprivileged user): the report's folder is checked before grading,
# every message is the system's, and nothing met in a search goes ungraded without a word.
# Status 77 (skipped) where the system offers no namespaces or no other user.
q5=$1
examples=$2/examples/summe
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
chmod 755 "$dir"

mkdir "$dir/ab" "$dir/ab/gesperrt" "$dir/disk"
i=0
while [ $i -lt 40 ]; do cp "$examples/abgaben/endlosschleife.asm" "$dir/ab/a$i.asm"; i=$((i + 1)); done
chmod 000 "$dir/ab/gesperrt"

unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=64k none "$0/disk"' "$dir" 2>/dev/null ||
    { echo "skipped: no mount namespace"; exit 77; }
# $1: bytes left free of 64 KiB; then the q5 test arguments. Prints status, stdout, stderr, old report.
on_disk() {
    free=$1; shift
    unshare --user --map-root-user --mount sh -c '
        mount -t tmpfs -o size=64k none "$0/disk" || exit 99
        printf old > "$0/disk/r.json"
        head -c $((65536 - $1 - 4096)) /dev/zero > "$0/disk/fill" 2>/dev/null
        shift
        "$@" > "$0/out" 2> "$0/err"; echo $? > "$0/status"
        cat "$0/disk/r.json" > "$0/report"; ls -A "$0/disk" > "$0/files"' "$dir" "$free" "$@"
}

on_disk 0 "$q5" test --report "$dir/disk/r.json" "$examples/summe.json" "$dir/ab/a1.asm"
[ "$(cat "$dir/status")" = 2 ] || fail "full before grading: status $(cat "$dir/status")"
[ "$(cat "$dir/err")" = "q5: $dir/disk/r.json: No space left on device" ] || fail "full before: '$(cat "$dir/err")'"
[ ! -s "$dir/out" ] || fail "full before grading: graded anyway"
[ "$(cat "$dir/report")" = old ] || fail "full before grading: old report lost"

on_disk 20000 "$q5" test --report "$dir/disk/r.json" "$examples/summe.json" "$dir/ab"
[ "$(cat "$dir/status")" = 2 ] || fail "full after grading: status $(cat "$dir/status")"
[ "$(tail -n 1 "$dir/err")" = "q5: $dir/disk/r.json: No space left on device" ] || fail "full after: '$(cat "$dir/err")'"
[ "$(cat "$dir/report")" = old ] || fail "full after grading: old report lost"
[ "$(cat "$dir/files")" = "$(printf 'fill\nr.json')" ] || fail "full after grading: left $(cat "$dir/files")"

# Root reads every folder: the search runs as another user then.
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    $as_user true 2>/dev/null || { echo "skipped: no other user"; exit 77; }
fi
out=$($as_user "$q5" test "$examples/summe.json" "$dir/ab")
status=$?
[ "$status" -eq 1 ] || fail "locked folder: status $status"
echo "$out" | grep -qx "$dir/ab/gesperrt: 0/8 Punkte, nicht lesbar: Permission denied" || fail "locked folder: $out"
echo "$out" | grep -q "^41 Abgaben" || fail "locked folder: count: $out"
echo "passed"
