#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the npm packages of one test folder at the exact versions and integrity hashes of
# its package-lock.json, running no install scripts. Needs node and npm. Safe to run again:
# it only calls npm when the lock file changed. Usage: install-locked-npm.sh FOLDER
set -euo pipefail
cd "$1"
# The lock file the installed packages came from.
stamp=node_modules/.q5-installed-from-lock
if cmp -s package-lock.json "$stamp"; then
  exit 0
fi
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
