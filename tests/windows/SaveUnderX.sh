#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real workbench saving a file in place, in a folder its user may not write (it runs
# as nobody): on a full tmpfs the file must stay as it was; killed at every write, cut and
# sync of the save (KillOnWrite.so, preloaded), the file must be whole afterwards, or the
# next start must put its old content back.
# Usage: SaveUnderX.sh WORKBENCH KILLONWRITE.so  (skips with 77 unless root with Xvfb,
# xdotool, unshare and setpriv; prints one line per case, exit 1 if a file was left cut)
set -euo pipefail
workbench=$1 shim=$2
[ "$(id -u)" = 0 ] && command -v Xvfb xdotool unshare setpriv >/dev/null || { echo "needs root, Xvfb, xdotool"; exit 77; }
if [ -z "${Q5_IN_NAMESPACE:-}" ]; then
    Q5_IN_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@" || exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    umount "$work/disk" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/StartXvfb.sh"
startXvfb "$work"
mkdir -m 777 "$work/data"
export XDG_DATA_HOME=$work/data
# Copies nobody may run wherever the build lies (a clone under /root, say).
install -m 755 "$workbench" "$work/q5workbench"
install -m 755 "$shim" "$work/killonwrite.so"
workbench=$work/q5workbench shim=$work/killonwrite.so

waitFor() {  # waitFor 'CONDITION' SECONDS
    for _ in $(seq $((${2:-20} * 10))); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
start() {  # start FILE [ENV...]: as nobody, the main window up
    setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/data" "${@:2}" "$workbench" "$1" \
        >>"$work/log" 2>&1 &
    workbenchPid=$!
    pids+=($workbenchPid)
    waitFor 'xdotool search --onlyvisible --name "^R5-ADO \\(" >/dev/null 2>&1' ||
        { echo "the workbench did not start"; cat "$work/log"; exit 1; }
    sleep 0.5
}
focusMain() { xdotool search --onlyvisible --name '^R5-ADO \(' windowfocus --sync 2>/dev/null || true; }
box() { xdotool search --onlyvisible --name '^R5-ADO$' >/dev/null 2>&1; }
stop() { kill -9 "$workbenchPid" 2>/dev/null || true; wait "$workbenchPid" 2>/dev/null || true; }
program() {  # program LINES: a source of that many lines
    for i in $(seq "$1"); do printf 'L%d:    MOVI R1, 1\n' "$i"; done
}
state() {  # state FILE OLD NEW
    if cmp -s "$1" "$2"; then echo old; elif cmp -s "$1" "$3"; then echo new; else echo "cut ($(stat -c %s "$1") bytes)"; fi
}
lockedFile() {  # lockedFile FOLDER: prog.asm in FOLDER, which nobody may write, the file writable
    mkdir -p "$1"
    cp "$work/old.asm" "$1/prog.asm"
    chmod 666 "$1/prog.asm"
    chmod 555 "$1"
}

program 20000 >"$work/old.asm"
{ printf '; x\n'; cat "$work/old.asm"; } >"$work/new.asm"
status=0

# 1. A full disk: Ctrl+A, Ctrl+C, Ctrl+End, Ctrl+V doubles the text, which no longer fits.
mkdir "$work/disk"
mount -t tmpfs -o size=1m tmpfs "$work/disk"
lockedFile "$work/disk/locked"
free=$(df --output=avail -B1 "$work/disk" | tail -1)
head -c "$((free - 4096))" /dev/zero >"$work/disk/filler" 2>/dev/null || true
start "$work/disk/locked/prog.asm"
focusMain
xdotool key ctrl+a ctrl+c ctrl+End ctrl+v
sleep 0.5
xdotool key ctrl+s
told=no
waitFor box 10 && told=yes
result=$(state "$work/disk/locked/prog.asm" "$work/old.asm" "$work/new.asm")
echo "full disk: the file is $result (it had $(stat -c %s "$work/old.asm") bytes), a message: $told"
[ "$result" = old ] || status=1
stop
rm -rf "$XDG_DATA_HOME"/*  # the doubled text's copy

# 2. Killed at the n-th write, cut or sync of the file, then started again.
for n in $(seq 1 10); do
    folder=$work/kill$n
    lockedFile "$folder"
    # A sanitized build wants its runtime first; the shim must come first to see the writes.
    start "$folder/prog.asm" LD_PRELOAD="$shim" Q5_KILL_FILE="$folder/prog.asm" Q5_KILL_AT="$n" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    focusMain
    xdotool type --delay 20 '; x'
    xdotool key Escape Return ctrl+s
    killed=no
    waitFor '! kill -0 $workbenchPid 2>/dev/null' 5 && killed=yes
    stop
    after=$(state "$folder/prog.asm" "$work/old.asm" "$work/new.asm")
    restored=-
    if [ "$killed" = yes ]; then
        start "$folder/prog.asm"
        if waitFor box 3; then
            xdotool key Return  # the first question: the old content back, or the copy of the text
            sleep 1
        fi
        restored=$(state "$folder/prog.asm" "$work/old.asm" "$work/new.asm")
        stop
        rm -rf "$XDG_DATA_HOME"/*
    fi
    echo "kill at call $n: killed=$killed, the file is $after, after the next start $restored"
    case "$restored" in old | new | -) ;; *) status=1 ;; esac
    [ "$killed" = yes ] || break
done
exit $status
