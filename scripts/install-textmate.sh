#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the TextMate engine the grammar test runs editors/q5.tmLanguage.json with
# (vscode-textmate and vscode-oniguruma from the npm registry, as tests/textmate/package-lock.json
# pins them).
exec "$(dirname "$0")/install-locked-npm.sh" "$(dirname "$0")/../tests/textmate"
