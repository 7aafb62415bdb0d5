#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packages editors/ as a VS Code extension, q5-workbench-VERSION.vsix, with the packager
# published on npm (@vscode/vsce, at the version and hash of vsce/package-lock.json,
# installed without running install scripts). vscode-languageclient is not packed in: the
# extension starts q5 lsp when VS Code has it, as extension.js says. Needs node and npm.
# Usage: editors/package-vsix.sh [OUTPUT.vsix]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=$(node -p "require('$here/package.json').version")
out=$(realpath -m "${1:-q5-workbench-$version.vsix}")
"$here/../scripts/install-locked-npm.sh" "$here/vsce"
cd "$here"
"$here/vsce/node_modules/.bin/vsce" package --no-dependencies --allow-missing-repository --skip-license \
    --out "$out" </dev/null
