#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The JUnit report of q5 test read by a consumer nobody here wrote: Debian's junitparser
# (python3-junitparser), as CI servers read such files. It must find every suite, case,
# failure and error, agree with the totals the report states, and merge two reports.
# Usage: JunitConsumer.sh Q5 SOURCE_DIR
set -eu
q5=$1
cd "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
"$q5" test --report "$work/all.xml" examples/summe/summe.json examples/summe/abgaben >/dev/null || status=$?
test "$status" -eq 1
"$q5" test --report "$work/one.xml" examples/summe/summe.json examples/summe/abgaben/musterloesung.asm >/dev/null

/usr/bin/python3 - "$work" <<'PYTHON'
import os, subprocess, sys
from junitparser import JUnitXml, TestSuite, Failure, Error

work = sys.argv[1]
report = JUnitXml.fromfile(os.path.join(work, "all.xml"))
expected = {  # suite: failures, errors
    "assembliert-nicht.asm": (0, 5),
    "emulatorfehler.asm": (3, 0),
    "endlosschleife.asm": (4, 0),
    "falsche-ausgabe.asm": (4, 0),
    "mit-org.asm": (0, 0),
    "musterloesung.asm": (0, 0),
}
stated = (report.tests, report.failures, report.errors)
seen = {}
for suite in report:
    assert isinstance(suite, TestSuite), suite
    cases = list(suite)
    failures = sum(1 for case in cases for r in case.result if isinstance(r, Failure))
    errors = sum(1 for case in cases for r in case.result if isinstance(r, Error))
    assert (suite.tests, suite.failures, suite.errors) == (len(cases), failures, errors), suite.name
    assert [case.name for case in cases] == ["drei-werte", "leere-liste", "ein-wert", "ueberlauf", "lange-liste"]
    for case in cases:
        for r in case.result:
            assert r.message, (suite.name, case.name)
    seen[os.path.basename(suite.name)] = (failures, errors)
assert seen == expected, seen
report.update_statistics()
assert (report.tests, report.failures, report.errors) == stated == (30, 11, 5), stated

merged = os.path.join(work, "merged.xml")
subprocess.run(["/usr/bin/python3", "-m", "junitparser", "merge",
                os.path.join(work, "all.xml"), os.path.join(work, "one.xml"), merged], check=True)
total = JUnitXml.fromfile(merged)
assert (total.tests, total.failures, total.errors) == (35, 11, 5), (total.tests, total.failures, total.errors)
print("junitparser read", report.tests, "cases")
PYTHON
