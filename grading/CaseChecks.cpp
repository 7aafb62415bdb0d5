// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/CaseChecks.h"

#include "checks/RunChecks.h"
#include "emulator/Machine.h"
#include "emulator/RegisterRows.h"
#include "grading/CaseRun.h"

namespace q5 {

// Prepares a case's run for the checks and judges the hints they return. One half tells RunChecks
// which words and registers were set before the first instruction and what can end a wait; the
// other compares the hints found with those expected and adds a German reason to the CaseResult.
// RunCase calls the first half before the run and the second after the result is built.
void CountCaseStart(RunChecks& checks, const Machine& machine, const TestCase& testCase, const CodeList& code)
{
    Word address = 0;
    for (const CodeItem& item : code) {
        if (item.IsOrigin) {
            address = item.Value;
            continue;
        }
        if (item.Line == NoLine) checks.CountWordAsProgram(machine, address);  // the fixture's words
        address = static_cast<Word>(address + 2);
    }
    // Rows past the general registers are not reported.
    for (const RegisterValue& reg : testCase.Registers)
        if (reg.Row < GeneralRegisterRows) checks.CountRegisterAsWritten(unsigned(reg.Row));
    for (const MemoryValues& words : testCase.Memory)
        for (std::size_t i = 0; i < words.Words.size(); ++i)
            checks.CountWordAsWritten(static_cast<Word>(words.Address + 2 * i));
}

InterruptSources CaseInterruptSources(const TestCase& testCase)
{
    return {testCase.ClockEvery.has_value(), !testCase.Input.empty(), false,
            QStringLiteral("der Fall tippt nichts (\"input\")"), QStringLiteral("ohne \"interrupts\": true")};
}

QString HintKinds(const std::vector<ExpectedHint>& hints)
{
    if (hints.empty()) return QStringLiteral("keine");
    QStringList kinds;
    for (const ExpectedHint& hint : hints)
        kinds << (hint.Line ? QStringLiteral("%1 in Zeile %2").arg(CheckKindName(hint.Kind)).arg(*hint.Line)
                            : CheckKindName(hint.Kind));
    return kinds.join(QStringLiteral(", "));
}

namespace {

bool Matches(const ExpectedHint& expected, const CheckHint& hint)
{
    // An expectation without a line accepts the hint on whichever line it was found.
    return expected.Kind == hint.Kind && (!expected.Line || *expected.Line == hint.Line);
}

}  // namespace

void CheckCaseHints(const TestCase& testCase, std::vector<CheckHint> hints, CaseResult& result)
{
    // The case must expect hints, if only an empty list; RunCase checks this before it makes the
    // checks.
    const std::vector<ExpectedHint>& expected = *testCase.Expect.Hints;
    result.Hints = std::move(hints);
    const std::vector<CheckHint>& found = *result.Hints;
    // Unequal sizes end the loop before its first step, so expected[i] stays in range.
    bool same = expected.size() == found.size();
    for (std::size_t i = 0; same && i < found.size(); ++i) same = Matches(expected[i], found[i]);
    if (!same) {
        std::vector<ExpectedHint> kinds;
        kinds.reserve(found.size());
        for (const CheckHint& hint : found)
            kinds.push_back({hint.Kind, hint.Line == NoLine ? std::nullopt : std::optional<Word>(hint.Line)});
        result.Failures
            << QStringLiteral("Prüfhinweise: erwartet %1, waren %2").arg(HintKinds(expected), HintKinds(kinds));
    }
    // CaseResultOf set Passed before the hints were judged, so it is worked out again here.
    result.Passed = result.Failures.isEmpty();
}

}  // namespace q5
