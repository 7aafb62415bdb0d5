// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/TestPlan.h"

#include <QStringList>

namespace q5 {

// What a case checks after its run, a line per check, in the words and number format of
// its reasons ("Ende: HALT", "Terminal: \"5\\n\"", "R2: 0x000A"): the emulator window's
// student reads it beside the run.
QStringList ExpectationLines(const TestCase& testCase, const OptionSet& options);

}  // namespace q5
