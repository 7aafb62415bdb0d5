#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the debug adapter test client that tests/dap-client/session.js drives q5 dap with
# (@vscode/debugadapter-testsupport from the npm registry, as tests/dap-client/package-lock.json
# pins it).
exec "$(dirname "$0")/install-locked-npm.sh" "$(dirname "$0")/../tests/dap-client"
