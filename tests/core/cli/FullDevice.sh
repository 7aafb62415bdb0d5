#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The real q5 on a stdout or stderr that takes no byte (/dev/full): status 2, and for stdout
# the system's message on stderr.
q5=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
printf 'HALT\n' > "$dir/good.asm"
printf 'MOV R1\n' > "$dir/bad.asm"
fail() { echo "FAILED: $*"; exit 1; }

err=$("$q5" asm "$dir/good.asm" 2>&1 >/dev/full); status=$?
[ "$status" -eq 2 ] || fail "asm, stdout full: status $status"
[ "$err" = "q5: stdout: No space left on device" ] || fail "asm, stdout full: stderr '$err'"

"$q5" asm "$dir/bad.asm" >/dev/null 2>/dev/full; status=$?
[ "$status" -eq 2 ] || fail "asm, stderr full: status $status"

"$q5" run --max-steps 1000 "$dir/good.asm" >/dev/full 2>/dev/full; status=$?
[ "$status" -eq 2 ] || fail "run, both full: status $status"
echo "passed"
