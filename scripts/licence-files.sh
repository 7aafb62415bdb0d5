#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints every tracked file that should carry the licence line, one per line as
# "STYLE<TAB>PATH", STYLE being the file's comment marker. Sources and build scripts are
# named; sample programs, golden files and fuzz inputs are not, since their bytes are what
# the tests compare or what a student copies. Run from anywhere inside the repository.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"

git ls-files -z | while IFS= read -r -d '' path; do
  case "$path" in
    tests/golden/* | fuzz/seeds/* | fuzz/regressions/* | tests/lsp/*) continue ;;
    *.cpp | *.h) style='//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | Makefile | */Makefile | *.sh | *.py) style='#' ;;
    *.lua) style='--' ;;
    *.html | *.js)
      case "$path" in *.js) style='//' ;; *) style='<!--' ;; esac ;;
    packaging/man/*.[1-9]) style='.\"' ;;
    *)
      # Scripts without an extension (.ci/run) are known by their shebang.
      head -c 128 -- "$path" | head -n 1 | grep -Eq '^#!.*\b(ba|da)?sh\b|^#!.*python' || continue
      style='#' ;;
  esac
  printf '%s\t%s\n' "$style" "$path"
done
