// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CaseOpening.h"

#include "checks/LiveChecks.h"
#include "emulator/Machine.h"
#include "grading/CaseChecks.h"
#include "grading/CaseOnTimeline.h"
#include "grading/Grader.h"
#include "timeline/MachineSnapshot.h"

using namespace q5;

CaseOpening::CaseOpening(std::shared_ptr<const TestPlan> plan, std::size_t caseIndex, AssembledSubmission submission)
    : m_plan(std::move(plan)), m_index(caseIndex), m_submission(std::move(submission)), m_pattern(PatternOf(Case())),
      m_verdict([](const std::optional<CaseResult>&) {})
{
}

CaseOpening::~CaseOpening() = default;

EventPump& CaseOpening::Opened(Machine& machine, Timeline& timeline)
{
    // The case's start as the grader makes it, on a machine just made: whatever the last use
    // of the window left (registers, RAM, terminal, messages) is not part of the case.
    const auto start = std::make_unique<Machine>(m_plan->Options, m_submission.ExtendedOps);
    PrepareCase(*start, *m_plan, Case(), m_submission);
    start->Executed = machine.Executed;
    RestoreSnapshot(machine, *CaptureSnapshot(*start, nullptr), *machine.View);
    machine.BreakOnError = start->BreakOnError;
    m_machine = &machine;
    m_input = std::make_unique<CaseOnTimeline>(machine, timeline, Case());
    m_verdict(std::nullopt);
    return *m_input;
}

void CaseOpening::ChecksBegun(LiveChecks& checks)
{
    checks.SetInterruptSources(CaseInterruptSources(Case()));
    CountCaseStart(checks.AtStart(), *m_machine, Case(), m_submission.Code);
    m_checks = &checks;
}

void CaseOpening::BeforeStep()
{
    if (!m_input) return;
    m_input->BeforeStep();
    // A step sets only the stops it makes; the run's end is told by this step's own.
    m_machine->LastStop = StopCause::None;
}

void CaseOpening::Stands()
{
    if (!m_input) return;
    const bool ended = m_input->LimitReached() || m_machine->LastStop == StopCause::Halt ||
        m_machine->LastStop == StopCause::EmulatorError;
    if (!ended) {
        m_verdict(std::nullopt);
        return;
    }
    const RunEnd end = EndOf(*m_machine, m_input->LimitReached(), false);
    CaseResult result = CaseResultOf(Case(), *m_machine, end, m_input->Count(), m_pattern.get());
    if (Case().Expect.Hints && m_checks) {
        // The hints of this run: those found up to where the machine stands.
        const std::size_t count = m_checks->FoundBy(m_machine->Executed);
        const std::vector<TimedHint>& found = m_checks->Hints();
        std::vector<CheckHint> hints;
        for (std::size_t i = 0; i < count; ++i) hints.push_back(found[i].Hint);
        CheckCaseHints(Case(), std::move(hints), result);
    }
    m_verdict(result);
}

void CaseOpening::Travelled()
{
    if (m_input) m_verdict(std::nullopt);
}

void CaseOpening::Closed()
{
    m_input.reset();
    m_checks = nullptr;
    m_machine = nullptr;
}
