#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds the licence line to every tracked source file that has none, in the file's own
# comment style: first in the file, or right after a shebang or an HTML doctype, which must
# stay first. Files that have the line already are left as they are, so running it twice
# changes nothing.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
id='SPDX-License-Identifier: GPL-3.0-or-later'

added=0
while IFS=$'\t' read -r style path; do
  head -n 5 -- "$path" | grep -qF "$id" && continue
  case "$style" in
    '<!--') comment="<!-- $id -->" ;;
    *) comment="$style $id" ;;
  esac
  first=$(head -n 1 -- "$path")
  tmp=$(mktemp "$path.XXXXXX")
  if [[ "$first" == '#!'* || "$first" == '<!DOCTYPE'* || "$first" == '<!doctype'* ]]; then
    { printf '%s\n%s\n' "$first" "$comment"; tail -n +2 -- "$path"; } > "$tmp"
  else
    { printf '%s\n' "$comment"; cat -- "$path"; } > "$tmp"
  fi
  # The new file keeps the old one's mode, so scripts stay executable.
  chmod --reference="$path" "$tmp"
  mv -- "$tmp" "$path"
  added=$((added + 1))
done < <(scripts/licence-files.sh)
echo "added the licence line to $added file(s)"
