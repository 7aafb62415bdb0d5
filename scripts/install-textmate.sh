#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the TextMate engine the grammar test runs editors/q5.tmLanguage.json with
# (vscode-textmate and vscode-oniguruma from the npm registry, at the exact versions and
# integrity hashes of tests/textmate/package-lock.json; no install scripts are run).
# Needs node and npm. Safe to run again: it only calls npm when the lock file changed.
set -euo pipefail
cd "$(dirname "$0")/../tests/textmate"
# The lock file the installed packages came from.
stamp=node_modules/.q5-installed-from-lock
if cmp -s package-lock.json "$stamp"; then
  exit 0
fi
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
