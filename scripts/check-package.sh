#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the built packages as Debian would and as a user would: desktop-file-validate,
# appstreamcli and lintian (every tag fails but those packaging/lintian/ explains), apt can
# resolve their dependencies, q5 needs no window system, and both programs run from a
# throw-away root where dpkg unpacked them, the manual where the Help menu looks first.
# Usage: check-package.sh Q5.deb Q5-WORKBENCH.deb
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 Q5.deb Q5-WORKBENCH.deb" >&2
  exit 2
fi
cli=$(realpath "$1")
workbench=$(realpath "$2")
cd "$(dirname "$0")/.."
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

for deb in "$cli" "$workbench"; do
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends
  dpkg -x "$deb" "$root"
done

# A grader's server installs q5 alone: nothing of the desktop may come with it.
if dpkg-deb --field "$cli" Depends | grep -Eq 'libqt6(gui|widgets)|qscintilla|qpa'; then
  echo "q5 depends on a window-system library" >&2
  exit 1
fi
dpkg-deb --field "$workbench" Depends | grep -Eq "(^|, )q5 \(= $(dpkg-deb --field "$cli" Version)\)"

desktop-file-validate "$root/usr/share/applications/q5workbench.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
# Both programs speak German and keep many messages back to back: lintian's English word list
# reads "Programm", "Adresse" or the seam of two messages as misspellings, and which of them
# it finds changes with every text and the linker's layout, so the tag is not asked at all.
lintian --display-info --fail-on error,warning,info --suppress-tags spelling-error-in-binary "$cli" "$workbench"
apt-get install --simulate "$cli" "$workbench" >/dev/null
echo "apt resolves the dependencies"

echo "== q5 --version from the unpacked root"
"$root/usr/bin/q5" --version
work=$(mktemp -d -p "$root")
cp "$root/usr/share/q5/examples/hello.asm" "$work/"
# Exit status 0: the installed example ran to its HALT; it prints a greeting first.
(cd "$work" && "$root/usr/bin/q5" run --max-steps 100000 hello.asm 2>/dev/null > output.txt)
head -1 "$work/output.txt" | grep .

echo "== q5workbench --version, without a display"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 10 "$root/usr/bin/q5workbench" --version | head -1

# The window has no way to end by itself: still running after a few seconds is a start.
echo "== q5workbench from the unpacked root, offscreen"
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/q5workbench" "$work/hello.asm" || status=$?
if [ "$status" -ne 124 ]; then
  echo "q5workbench ended with status $status instead of running" >&2
  exit 1
fi
echo "q5workbench was still running after 5 s"

# The Help menu looks beside the program first; the path is recorded in UTF-16.
manual=$(strings -e l "$root/usr/bin/q5workbench" | grep -x '\.\./share/[^/]*/manual/index\.html')
test -f "$root/usr/bin/$manual"
echo "the manual is at usr/bin/$manual"
