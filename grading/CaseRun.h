// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/CheckHint.h"
#include "grading/Submission.h"
#include "grading/TestPlan.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace q5 {

// How one case went: passed, or the German reasons why not (one per failed check).
struct CaseResult {
    bool Passed = false;
    QStringList Failures;
    std::uint64_t Instructions = 0;  // executed, HALT included
    QStringList Messages;            // the emulator's first error lines (at most 10)
    std::uint64_t OutputLimit = 0;   // the case's, for the reason that names it
    // The checks' hints, for a case that expects hints (only such a case runs the checks).
    std::optional<std::vector<CheckHint>> Hints;
};

// Runs a case on a fresh machine: opens it on the submission's code as the emulator window
// does, sets the start values, runs from its start address until HALT, an emulator error
// that stops it or the case's limit, then checks. pattern is the case's TerminalPattern
// compiled by the caller (QRegularExpression is not to be shared between threads), or null.
CaseResult RunCase(const TestPlan& plan, const TestCase& testCase, const AssembledSubmission& submission,
                   const QRegularExpression* pattern);

// The terminal's text as q5 run prints it: every line followed by a line feed.
QString TerminalTextOf(const std::deque<QString>& lines);

}  // namespace q5
