#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Names every tracked source file (as scripts/licence-files.sh chooses them) that has no
# licence line in its first five lines and exits 1 if there is one;
# scripts/add-licence-lines.sh adds the missing lines.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
line='SPDX-License-Identifier: GPL-3.0-or-later'

missing=0
while IFS=$'\t' read -r _ path; do
  if ! head -n 5 -- "$path" | grep -qF "$line"; then
    echo "$path: no '$line' line"
    missing=$((missing + 1))
  fi
done < <(scripts/licence-files.sh)

if [ "$missing" -gt 0 ]; then
  echo "$missing file(s) without the licence line; scripts/add-licence-lines.sh adds it" >&2
  exit 1
fi
