#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The real q5 run --trace-last at its largest N stays below 100 MB, with short records and
# with records that each carry a long printed text. Needs GNU time for the peak memory
# (Debian's package time, which scripts/install-deps.sh installs); without it: skipped.
q5=$1
time=/usr/bin/time
[ -x "$time" ] || { echo "skipped: $time missing"; exit 77; }
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
limit_kb=102400

printf 'LOOP: ADDI R1, 1\nBR LOOP\n' > "$dir/count.asm"
long=$(printf '%02000d' 0)
printf '        BR start\naddr:   .DEFW text\nstart:  MOVI R0, 0\n        LDW R3, 2(R0)\nloop:   .PRSTR R3\n        BR loop\ntext:   .ASCII "%s"\n        .DEFW 0\n' "$long" > "$dir/print.asm"

for case in "count 3000000" "print 100000"; do
    set -- $case
    "$time" -f %M -o "$dir/peak" "$q5" run --max-steps "$2" --trace "$dir/trace.txt" --trace-last 1000000 \
        "$dir/$1.asm" >/dev/null 2>"$dir/err"
    status=$?
    [ "$status" -eq 3 ] || fail "$1: status $status: $(cat "$dir/err")"
    peak=$(tail -n 1 "$dir/peak")
    echo "$1: $(wc -l < "$dir/trace.txt") lines kept, peak $peak KB"
    [ "$peak" -lt "$limit_kb" ] || fail "$1: peak $peak KB, not below $limit_kb KB"
done
echo "passed"
