#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (.clang-tidy: bugprone and performance) over the C++ sources the change
# since BASE touches, with the compile commands of BUILD_DIR (default build; any configure
# writes them). Prints what it finds and exits 1 if it found anything, 2 when it cannot run.
# Usage: scripts/tidy-changed.sh BASE [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: scripts/tidy-changed.sh BASE [BUILD_DIR]" >&2
  exit 2
fi
base=$1
build=${2:-build}
tidy=${CLANG_TIDY:-clang-tidy-14}
command -v "$tidy" >/dev/null || { echo "tidy-changed: $tidy not found (scripts/install-deps.sh installs it)" >&2; exit 2; }
[ -f "$build/compile_commands.json" ] || { echo "tidy-changed: no $build/compile_commands.json; configure $build first" >&2; exit 2; }
git rev-parse --verify --quiet "$base^{commit}" >/dev/null || { echo "tidy-changed: '$base' is no revision" >&2; exit 2; }

since=$(git merge-base "$base" HEAD)
# Sources only: a header is checked through the sources that include it. Sources the build
# does not compile (a fuzzer outside this build folder) have no compile command and are
# left out.
mapfile -t files < <(git diff --name-only --diff-filter=d "$since" -- '*.cpp' |
  while IFS= read -r file; do grep -qF "\"$PWD/$file\"" "$build/compile_commands.json" && echo "$file"; done)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy-changed: no compiled source changed since $base"
  exit 0
fi

report=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null || true)
found=$(grep -c 'warning:\|error:' <<<"$report" || true)
echo "tidy-changed: ${#files[@]} source(s) since $base, $found finding(s)"
if [ "$found" -gt 0 ]; then
  echo "$report"
  exit 1
fi
