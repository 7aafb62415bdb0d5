# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive the real workbench on an X server of their own.
# startXvfb WORK: starts Xvfb on a free display (it writes the number it took into
# WORK/display), adds its pid to the caller's `pids`, exports DISPLAY and QT_QPA_PLATFORM.
# -noreset: the server would reset whenever its last client leaves (a killed workbench),
# and a program starting during that reset cannot connect.
startXvfb() {
    exec 3>"$1/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$1/display") QT_QPA_PLATFORM=xcb
}
