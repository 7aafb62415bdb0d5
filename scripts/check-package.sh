#!/usr/bin/env bash
# Checks a built .deb as Debian would and as a user would: desktop-file-validate and lintian
# (errors fail, warnings are shown), apt can resolve its dependencies, and both programs run
# from a throw-away root where dpkg unpacked it, the manual where the Help menu looks first.
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends Recommends

dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/q5workbench.desktop"
lintian --fail-on error "$deb"
apt-get install --simulate "$deb" >/dev/null
echo "apt resolves the dependencies"

echo "== q5 --version from the unpacked root"
"$root/usr/bin/q5" --version
work=$(mktemp -d -p "$root")
cp examples/hello.asm "$work/"
# Exit status 0: the example ran to its HALT; it prints a greeting first.
(cd "$work" && "$root/usr/bin/q5" run hello.asm 2>/dev/null > output.txt)
head -1 "$work/output.txt" | grep .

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
manual=$(strings -e l "$root/usr/bin/q5workbench" | grep -x '\.\./share/doc/[^/]*/index\.html')
test -f "$root/usr/bin/$manual"
echo "the manual is at usr/bin/$manual"
