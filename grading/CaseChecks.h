// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "checks/CheckHint.h"
#include "grading/TestPlan.h"

#include <QString>

#include <vector>

namespace q5 {

class RunChecks;
struct CaseResult;
struct InterruptSources;
struct Machine;

// What the checks of a case's run must know that its machine does not tell them: the
// fixture's words are part of the program, the values the case sets count as written.
// Told right after the checks are made on the case's start. The grader and the emulator
// window's run of a case tell them alike, so both find the same hints.
void CountCaseStart(RunChecks& checks, const Machine& machine, const TestCase& testCase, const CodeList& code);

// What can end a wait in a case's run: the case's clock and keys; there is no button.
InterruptSources CaseInterruptSources(const TestCase& testCase);

// The hints found in a case's run held against those it expects, in order (kind, and line
// where given): the result keeps them and, where they differ, gains the reason.
void CheckCaseHints(const TestCase& testCase, std::vector<CheckHint> hints, CaseResult& result);

// Hints as the reasons name them: "waitLoop in Zeile 5, return", or "keine".
QString HintKinds(const std::vector<ExpectedHint>& hints);

}  // namespace q5
