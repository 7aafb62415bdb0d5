#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What to run before handing a change in (`make check`, the pre-commit hook): the layout of
# the changed files, the licence lines, clang-tidy over the changed sources, the documents
# the change left behind and what it wrote twice. The change is everything since BASE
# (default HEAD: what is not committed yet). Exits 1 when the layout, a licence line or
# clang-tidy finds something; the document check and the duplicates only inform.
# Usage: scripts/check.sh [BASE [BUILD_DIR]]
set -uo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD}
build=${2:-build}
failed=0

step() { echo "== $1"; }
step "layout"
scripts/check-format.sh "$base" || failed=1
step "licence lines"
scripts/check-licence.sh || failed=1
step "clang-tidy"
scripts/tidy-changed.sh "$base" "$build" || failed=1
step "documents"
scripts/check-docs.sh "$base"
step "written twice"
if command -v duplicates >/dev/null; then
  duplicates --change --base "$base"
else
  echo "check: 'duplicates' is not installed here; skipped"
fi

[ "$failed" -eq 0 ] && echo "check: clean" || echo "check: see above" >&2
exit "$failed"
