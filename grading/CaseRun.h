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

struct Machine;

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

// The case's start on a machine: opened on the submission's code as the emulator window
// opens it, the PC at the submission's start, the plan's random start and the case's start
// values. The emulator window starts a case from such a machine too.
void PrepareCase(Machine& machine, const TestPlan& plan, const TestCase& testCase,
                 const AssembledSubmission& submission);

// The case's checks on a machine whose run has ended so: what RunCase reports.
CaseResult CaseResultOf(const TestCase& testCase, const Machine& machine, RunEnd end, std::uint64_t instructions,
                        const QRegularExpression* pattern);

// How the machine's run ended as a case sees it.
RunEnd EndOf(const Machine& machine, bool limitReached, bool outputLimitReached);

// How reasons name an end ("HALT", "Befehlsgrenze erreicht", ...) and quote program output.
QString EndName(RunEnd end);
QString ShownText(const QString& text);

// The terminal's text as q5 run prints it: every line followed by a line feed.
QString TerminalTextOf(const std::deque<QString>& lines);

}  // namespace q5
