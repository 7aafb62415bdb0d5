#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seeds of the cli and emulator fuzz targets from the golden sources and the
# examples, and those of the lsp and dap targets from the recorded sessions, in each target's input
# form. Run from the top folder: fuzz/make-seeds.sh PATH/TO/q5
set -euo pipefail
q5=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf fuzz/seeds/cli fuzz/seeds/emulator fuzz/seeds/lsp fuzz/seeds/dap
mkdir -p fuzz/seeds/cli fuzz/seeds/emulator fuzz/seeds/lsp fuzz/seeds/dap
# Inputs that once found a fault stay seeds, so every fuzz run tries them first.
cp fuzz/regressions/emulator/* fuzz/seeds/emulator/
cp fuzz/regressions/dap/* fuzz/seeds/dap/

# The cli target's input: the argument count, each argument ended by a NUL byte, the source.
cli_seed() {
    local out=$1 source=$2
    shift 2
    { printf "\\x$(printf %02x $#)"; printf '%s\0' "$@"; cat "$source"; } > "$out"
}

# The same with bit 6 set: the test file, a NUL byte, then one submission (abgabe.asm).
cli_test_seed() {
    local out=$1 testfile=$2 submission=$3
    shift 3
    { printf "\\x$(printf %02x $((64 + $#)))"; printf '%s\0' "$@"; cat "$testfile"; printf '\0'; cat "$submission"; } > "$out"
}

# The emulator target's input: the header, then the assembled words from the lowest address
# to the highest, gaps as zero words. Options from the run's arguments.
emulator_seed() {
    local out=$1 source=$2 flags=0 every=50 key=97 assemble=()
    shift 2
    while (($#)); do
        case $1 in
            --mmu) flags=$((flags | 1)) ;;
            --trap) flags=$((flags | 2)); assemble+=(--trap) ;;
            --word-offset) assemble+=(--word-offset) ;;
            --dollar) flags=$((flags | 4)) ;;
            --interrupts) flags=$((flags | 8)) ;;
            --clock) every=$2; shift ;;
            --input) key=$(printf %d "'${2:0:1}"); shift ;;
        esac
        shift
    done
    cp "$source" "$work/prog.asm"
    (cd "$work" && rm -f prog.rom prog.ram && "$q5" asm "${assemble[@]}" --images prog.asm </dev/null >/dev/null 2>&1 && touch prog.rom prog.ram) || return 0
    # The .ram file counts its addresses from $8000.
    awk -F: -v flags="$flags" -v every="$every" -v key="$key" '
        function hex(text,    n, i) {
            n = 0
            for (i = 1; i <= length(text); i++) n = n * 16 + index("0123456789ABCDEF", toupper(substr(text, i, 1))) - 1
            return n
        }
        NF == 2 { sub(/\r$/, "", $2); word[hex($1) + (FILENAME ~ /ram$/ ? 32768 : 0)] = hex($2) }
        END {
            low = 65536; high = -1
            for (a in word) { a += 0; if (a < low) low = a; if (a > high) high = a }
            if (high < 0) exit
            # options, ISR $100, clock/interrupt schedule, key, no breakpoint, all Go, zero fill
            printf "%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x", flags, 0, 1, every % 256, key % 256, 0, 255, 0, low % 256, int(low / 256)
            for (a = low; a <= high; a += 2) printf "%02x%02x", word[a] % 256, int(word[a] / 256)
        }' "$work/prog.rom" "$work/prog.ram" | xxd -r -p > "$out"
    [[ -s $out ]] || rm -f "$out"
}

# A golden case's .args is its q5 command line; an asm case's source is run as well.
for args in tests/golden/*.args; do
    name=$(basename "$args" .args)
    source=tests/golden/$name.asm
    [[ -f $source ]] || continue
    eval "set -- $(cat "$args")"
    command=$1
    shift
    if [[ $command == asm ]]; then
        cli_seed "fuzz/seeds/cli/$name-asm" "$source" asm "$@"
        cli_seed "fuzz/seeds/cli/$name-run" "$source" run --regs --dump '0x8000:8' "$@"
        emulator_seed "fuzz/seeds/emulator/$name" "$source"
    else
        cli_seed "fuzz/seeds/cli/$name" "$source" "$command" "$@"
        emulator_seed "fuzz/seeds/emulator/$name" "$source" "$@"
    fi
done

# Each example names its commands in its header: "q5 run ...", "q5 asm ...".
for source in examples/*.asm; do
    name=$(basename "$source" .asm)
    count=0
    while read -r command; do
        eval "set -- $command"
        words=()
        for word in "$@"; do [[ $word == */* ]] && word=$(basename "$word"); words+=("$word"); done
        count=$((count + 1))
        cli_seed "fuzz/seeds/cli/$name-$count" "$source" "${words[@]}"
        emulator_seed "fuzz/seeds/emulator/$name-$count" "$source" "${words[@]}"
    done < <(grep -o 'q5 .*' "$source" | sed 's/^q5 //')
    # The checks watch the same run.
    cli_seed "fuzz/seeds/cli/$name-checks" "$source" run --checks --interrupts --clock 50 --input hi "$name.asm"
done

# q5 test on the example assignment, one submission each, a report of each format.
assignment=examples/summe
cli_test_seed fuzz/seeds/cli/test-csv $assignment/summe.json $assignment/abgaben/musterloesung.asm \
    test --report r.csv t.json abgabe.asm
cli_test_seed fuzz/seeds/cli/test-json $assignment/summe.json $assignment/abgaben/falsche-ausgabe.asm \
    test --report r.json t.json abgabe.asm
cli_test_seed fuzz/seeds/cli/test-xml $assignment/summe.json $assignment/abgaben/emulatorfehler.asm \
    test -j 2 --report r.xml t.json abgabe.asm .
# A test file whose cases expect the checks' hints.
cli_test_seed fuzz/seeds/cli/test-hints fuzz/seeds/testfile/hints.json $assignment/abgaben/musterloesung.asm \
    test --report r.json t.json abgabe.asm

# The lsp target's input: the piece size byte, then the session's bytes as the client sends
# them (tests/lsp/README.md: each line framed, RAW lines as they are).
export LC_ALL=C
session_seed() {
    local session=$1
    {
        printf 'A'
        while IFS= read -r line; do
            [[ -z $line || $line == '#'* ]] && continue
            if [[ $line == 'RAW '* ]]; then printf '%b' "${line#RAW }"; continue; fi
            printf 'Content-Length: %d\r\n\r\n%s' "${#line}" "$line"
        done < "$session"
    }
}
for session in tests/lsp/*.session; do
    session_seed "$session" > "fuzz/seeds/lsp/$(basename "$session" .session)"
done
# The dap target's input alike; the fuzzer runs in the top folder, so the paths are relative.
for session in tests/dap/*.session; do
    session_seed <(sed -e 's|@EXAMPLES@|examples|g' -e 's|@DIR@|tests/dap|g' "$session") \
        > "fuzz/seeds/dap/$(basename "$session" .session)"
done
