#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the manual's pictures (docs/images) by driving the real workbench under Xvfb with a
# window manager, as a student would: keys and clicks through xdotool, windows taken with
# ImageMagick's import. `make screenshots` runs it after building; run it again whenever the
# windows change. Usage: make-screenshots.sh Q5WORKBENCH OUTPUT_DIR
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
cd "$(dirname "$0")/.."
examples=$PWD/examples
mkdir -p "$out"
display=${SCREENSHOT_DISPLAY:-:95}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server would reset whenever its last client leaves (a killed workbench),
# and a program starting during that reset cannot connect.
Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
export HOME=$work  # no settings of the user's own in the pictures
unset QT_QPA_PLATFORM

# The window whose title is exactly $1, once it is mapped (10 s at most).
window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Without the PNG's date chunks, so a picture that did not change stays the same file.
shoot() {
  sleep "${2:-0.7}"
  import -window "$1" "$work/shot.png"
  convert "$work/shot.png" -strip "$out/$3"
  echo "$out/$3"
}

# The workbench on $1 (in $work), assembled, its emulator window open and active; sets
# main and emulator.
emulatorOn() {
  "$program" "$work/$1" >/dev/null 2>&1 &
  pids+=($!)
  main=$(window "R5-ADO \\(.*${1//./\\.}\\)")
  xdotool windowactivate --sync "$main" key --clearmodifiers alt+w Return
  sleep 0.5
  xdotool key --clearmodifiers alt+w e
  emulator=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name "^Emulator\$" | head -1)
  xdotool windowactivate --sync "$emulator"
}

# 1. The main window with an error: the list under the editor, the marker, the squiggle.
sed 's/^        MOVI R5, 15$/        MOVI R5, 99/; s/^        ADDI R5, 4  /        ADDI R9, 4,1/' \
    "$examples/hello.asm" > "$work/hallo.asm"
"$program" "$work/hallo.asm" >/dev/null 2>&1 &
pids+=($!)
main=$(window "R5-ADO \\(.*hallo\\.asm\\)")
xdotool windowsize "$main" 900 640
xdotool windowactivate --sync "$main" key --clearmodifiers alt+w Return
xdotool mousemove --window "$main" 420 330
shoot "$main" 1.2 main-window.png
xdotool key --window "$main" ctrl+q 2>/dev/null || true
kill "${pids[-1]}" 2>/dev/null || true

# 2. The emulator window after a run to HALT: terminal, display, registers; its parts
# numbered as the manual explains them.
cp "$examples/hello.asm" "$work/hello.asm"
emulatorOn hello.asm
xdotool mousemove --window "$emulator" 47 556 click 1   # Go
shoot "$emulator" 1.5 emulator-plain.png >/dev/null
# A red numbered badge at X,Y.
marks=()
badge() {
  marks+=(-fill '#c0392b' -draw "circle $1,$2 $(($1 + 11)),$2"
          -fill white -draw "text $(($1 - 4)),$(($2 + 6)) '$3'")
}
badge 108 406 1   # registers
badge 495 22 2    # ROM
badge 882 22 3    # RAM
badge 1008 357 4  # MMU
badge 700 434 5   # terminal
badge 888 470 6   # seven-segment display
badge 14 530 7    # run controls
badge 180 410 8   # PC = 0 and History
badge 280 463 9   # Hinweise
convert "$out/emulator-plain.png" -font DejaVu-Sans-Bold -pointsize 15 "${marks[@]}" -strip "$out/emulator-window.png"
rm "$out/emulator-plain.png"
echo "$out/emulator-window.png"

# 3. Back-steps and the history: three steps back (the window then), then the history of
# the run.
for _ in 1 2 3; do xdotool mousemove --window "$emulator" 196 556 click 1; sleep 0.2; done
shoot "$emulator" 1 back-step.png
xdotool mousemove --window "$emulator" 231 432 click 1   # History
history=$(window "Verlauf")
shoot "$history" 1 history.png

# The workbench on submission $1 (in $work) with test file $2 in the tests panel and
# "Alle Tests" run; sets main.
graded() {
  "$program" "$work/$1" >/dev/null 2>&1 &
  pids+=($!)
  main=$(window "R5-ADO \\(.*${1//./\\.}\\)")
  xdotool windowsize "$main" 1100 640
  xdotool windowactivate --sync "$main" key --clearmodifiers alt+w t
  sleep 1
  xdotool type --delay 10 "$2"
  xdotool key Return
  sleep 1
  xdotool key --window "$main" space   # "Alle Tests" has the keyboard once the file is chosen
}

# 4. The tests panel beside the editor: a broken submission of the example assignment run
# against its test file, a failed case's reasons and hint, the hidden case only counted.
cp "$examples/summe/abgaben/falsche-ausgabe.asm" "$work/falsche-ausgabe.asm"
graded falsche-ausgabe.asm "$examples/summe/summe.json"
shoot "$main" 1.5 tests-panel.png
xdotool key --window "$main" ctrl+q 2>/dev/null || true
kill "${pids[-1]}" 2>/dev/null || true

# 5. A failed case of the echo assignment opened in the emulator by a double click and run
# with Go: the panel shows what the case expects and that this run did not meet it. The
# main window is raised above the emulator for the picture.
sed 's/^zeile:  .PRNEWLINE$/zeile:  MOV R3, R3/' "$examples/echo/abgaben/musterloesung.asm" > "$work/ohne-zeilen.asm"
graded ohne-zeilen.asm "$examples/echo/echo.json"
sleep 1.5
xdotool mousemove --window "$main" 850 178 click --repeat 2 --delay 80 1   # the row "zwei-zeilen"
# This program's own emulator: the one of picture 2 is still open.
emulator=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name "^Emulator\$" | head -1)
sleep 1
xdotool windowactivate --sync "$emulator"
xdotool mousemove --window "$emulator" 47 556 click 1   # Go
sleep 1
xdotool windowactivate --sync "$main"
shoot "$main" 1.5 tests-case.png
xdotool key --window "$main" ctrl+q 2>/dev/null || true
kill "${pids[-1]}" 2>/dev/null || true

# 6. The hint window after Go: it comes up by itself on a program's two typical mistakes, a
# register and an RAM word read before anything was written to them.
cat > "$work/ohne-wert.asm" <<'EOF'
        MOVI R1, 10
        ADDU R1, R2             ; R2 hat noch keinen Wert
        MOVI R3, 0
        BSETI R3, 15            ; R3 := $8000
        LDW R4, 0(R3)           ; liest $8000, bevor etwas dort steht
        .PRDEZ R1
        HALT
EOF
emulatorOn ohne-wert.asm
xdotool mousemove --window "$emulator" 47 556 click 1   # Go
hints=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name "^Hinweise\$" | head -1)
shoot "$hints" 1 hint-window.png
xdotool key --window "$main" ctrl+q 2>/dev/null || true
kill "${pids[-1]}" 2>/dev/null || true
