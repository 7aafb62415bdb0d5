#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the packages of the current commit once more, from a clone in another folder, and
# compares them byte for byte with those already built: no build path, time or order of
# the file system may end up inside. Usage: check-reproducible.sh BUILT_PACKAGE_DIR
# (CMAKE_FLAGS as for that build). Needs a clean tree, since the clone has only the commit.
set -euo pipefail
built=$(realpath "$1")
cd "$(dirname "$0")/.."
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "the tree has changes the commit lacks; commit them first" >&2
  exit 2
fi
other=$(mktemp -d /tmp/q5-reproducible.XXXXXX)
trap 'rm -rf "$other"' EXIT

git clone --quiet --shared . "$other/src"
make -C "$other/src" package CMAKE_FLAGS="${CMAKE_FLAGS:-}" >/dev/null

status=0
for deb in "$built"/*.deb; do
  name=$(basename "$deb")
  if cmp -s "$deb" "$other/src/build-package/$name"; then
    echo "$name: the same bytes from $other/src"
  else
    echo "$name differs when built in another folder" >&2
    status=1
  fi
done
exit "$status"
