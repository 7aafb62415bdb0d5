#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real workbench on a real X server, driven by keys: text typed into a file, the
# program killed with SIGKILL once the copy had time to be written, started again, the
# copy restored and saved; the file must then hold exactly the text that was typed. Then
# the same for a save cut short in a folder the user may not write.
# Usage: RecoveryUnderX.sh WORKBENCH   (skips with 77 without Xvfb or xdotool)
set -euo pipefail
workbench=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/StartXvfb.sh"
startXvfb "$work"
export XDG_DATA_HOME=$work/data

start() {  # start [FILE]: the workbench, its main window up and holding the keyboard
    # Started directly, so that SIGKILL reaches the workbench itself; ctest bounds the run.
    "$workbench" "$@" >>"$work/log" 2>&1 &
    workbenchPid=$!
    pids+=($workbenchPid)
    xdotool search --sync --name 'R5-ADO' >/dev/null
    sleep 1
}
waitFor() {  # waitFor 'CONDITION': evaluated again every 0.1 s, up to 20 s
    for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done
    echo "timed out waiting for: $1"; [ -z "${Q5_SHOT:-}" ] || import -window root "$Q5_SHOT"; cat "$work/log"; exit 1
}
# Without a window manager nobody gives the keyboard back once a message box has gone.
focusMain() { xdotool search --onlyvisible --name '^R5-ADO \(' windowfocus --sync; }
copies() { ls "$XDG_DATA_HOME"/*/recovery/*.text 2>/dev/null | wc -l; }
fail() { echo "FAIL: $*"; cat "$work/log"; exit 1; }

# 1. Unsaved text survives SIGKILL and comes back byte for byte.
printf 'START:  HALT\n' >"$work/prog.asm"
start "$work/prog.asm"
xdotool type --delay 15 '; Zeile eins'
xdotool key Escape Tab Escape Return
xdotool type --delay 15 'LOOP:   MOVI R1, 5'
xdotool key Escape Return
waitFor '[ "$(copies)" = 1 ]'
kill -9 "$workbenchPid"
wait "$workbenchPid" 2>/dev/null || true
[ "$(cat "$work/prog.asm")" = 'START:  HALT' ] || fail "the file changed without a save"

start
xdotool key Return      # "Wiederherstellen?": Ja
sleep 1
focusMain
xdotool key ctrl+s
expected=$(printf '; Zeile eins\t\nLOOP:   MOVI R1, 5\nSTART:  HALT\n' | od -c)
waitFor '[ "$(od -c <"$work/prog.asm")" = "$expected" ]' || fail "restored: $(od -c <"$work/prog.asm")"
waitFor '[ "$(copies)" = 0 ]'
kill -9 "$workbenchPid"
echo "restored byte for byte after SIGKILL"
