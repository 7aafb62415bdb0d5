#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test ctest knows has a TIMEOUT of its own, so a test added without one is named
# here instead of hanging the suite one day. Usage: EveryTestHasATimeout.py CTEST BUILD_DIR
import json
import subprocess
import sys

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True, capture_output=True, text=True)
tests = json.loads(listing.stdout)["tests"]
unbounded = [test["name"] for test in tests
             if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0 for p in test.get("properties", []))]
for name in unbounded:
    print("no TIMEOUT:", name)
print(len(tests) - len(unbounded), "of", len(tests), "tests have a TIMEOUT")
sys.exit(1 if unbounded or not tests else 0)
