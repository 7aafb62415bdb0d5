#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Names every tracked C++ file that is not laid out as .clang-format says and exits 1 if
# there is one; `make format` lays them out. The layout is clang-format 14's (other
# versions place some things differently); CLANG_FORMAT names another binary. With BASE,
# only the files the change since BASE touches (the pre-commit check).
# Usage: scripts/check-format.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files() { git diff -z --name-only --diff-filter=d "$(git merge-base "$1" HEAD)" -- '*.cpp' '*.h'; }
else
  files() { git ls-files -z -- '*.cpp' '*.h'; }
fi

unformatted=0
while IFS= read -r -d '' file; do
  if ! "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    unformatted=$((unformatted + 1))
  fi
done < <(files "$@")

if [ "$unformatted" -gt 0 ]; then
  echo "check-format: $unformatted file(s) not formatted; 'make format' formats them" >&2
  exit 1
fi
