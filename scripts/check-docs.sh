#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Warns when a change leaves a document behind: the option table of q5 without the man
# page and the manual, a file added, removed or renamed in a folder without that folder's
# README.md (which lists its files), the golden runner without tests/README.md (which
# says how golden cases are written). The change is everything between the point where
# this branch left BASE and the working tree. Only warns: exit 0 with or without
# warnings, 2 when BASE is no revision.
# Usage: scripts/check-docs.sh BASE      (for example origin/main or HEAD~1)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
  echo "usage: scripts/check-docs.sh BASE" >&2
  exit 2
fi
base=$1
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
  echo "check-docs: '$base' is no revision" >&2
  exit 2
fi

# From where this branch left BASE, so that what BASE gained since is not counted as undone.
since=$(git merge-base "$base" HEAD)
changed=$(git diff --name-only "$since" --)
# Added, deleted, renamed or copied files: both names of a rename count.
moved=$(git diff --name-status -M --diff-filter=ADRC "$since" -- | cut -f2-)

touched() { grep -qxF "$1" <<<"$changed"; }
warnings=0
warn() {
  echo "check-docs: warning: $*"
  warnings=$((warnings + 1))
}

# Wants each document when a file is changed without it.
needs() {
  local file=$1
  shift
  touched "$file" || return 0
  for doc in "$@"; do touched "$doc" || warn "$file changed, $doc did not"; done
}

needs cli/OptionTable.cpp packaging/man/q5.1 docs/index.html
for runner in tests/core/cli/GoldenCase.cpp tests/core/cli/GoldenCase.h tests/core/cli/GoldenTest.cpp; do
  needs "$runner" tests/README.md
done

# A folder's README lists its files: one added, removed or renamed needs a line there.
while IFS= read -r file; do
  [ -n "$file" ] || continue
  folder=$(dirname "$file")
  if [ "$folder" = . ] || [ "$(basename "$file")" = README.md ]; then continue; fi
  [ -f "$folder/README.md" ] || git cat-file -e "$since:$folder/README.md" 2>/dev/null || continue
  touched "$folder/README.md" || warn "$file added, removed or renamed, $folder/README.md unchanged"
done < <(tr '\t' '\n' <<<"$moved" | sort -u)

if [ "$warnings" -gt 0 ]; then
  echo "check-docs: $warnings warning(s) against $base; update the documents or say why not"
fi
exit 0
