// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator-window/EmulatorCase.h"
#include "grading/CaseRun.h"
#include "grading/Submission.h"
#include "grading/TestPlan.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

namespace q5 {
class CaseOnTimeline;
class LiveChecks;
}  // namespace q5

// One case of the tests panel's test file on the editor's text, for the emulator window: the
// machine the grader runs it on, its input and clock on the window's timeline, the window's
// checks told what the grader's are, and after each step or run the grader's verdict once
// the run has ended (none while it goes on), with the hints the window found up to there.
class CaseOpening : public EmulatorCase {
public:
    using Verdict = std::function<void(const std::optional<q5::CaseResult>&)>;

    CaseOpening(std::shared_ptr<const q5::TestPlan> plan, std::size_t caseIndex, q5::AssembledSubmission submission);
    ~CaseOpening() override;
    void SetVerdict(Verdict verdict) { m_verdict = std::move(verdict); }

    const q5::TestCase& Case() const { return m_plan->Cases[m_index]; }

    const q5::CodeList& Code() const override { return m_submission.Code; }
    const q5::OptionSet& Options() const override { return m_plan->Options; }
    const bool& ExtendedOps() const override { return m_submission.ExtendedOps; }
    q5::EventPump& Opened(q5::Machine& machine, q5::Timeline& timeline) override;
    void ChecksBegun(q5::LiveChecks& checks) override;
    void BeforeStep() override;
    void Stands() override;
    void Travelled() override;
    void Closed() override;

private:
    std::shared_ptr<const q5::TestPlan> m_plan;
    std::size_t m_index;
    q5::AssembledSubmission m_submission;
    std::unique_ptr<QRegularExpression> m_pattern;
    Verdict m_verdict;
    q5::Machine* m_machine = nullptr;  // while the window is open on the case
    std::unique_ptr<q5::CaseOnTimeline> m_input;
    q5::LiveChecks* m_checks = nullptr;  // the window's, while it is open on the case
};
