// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Grader.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace q5 {

// Grades submissions against the plan's cases and delivers one result per submission in file
// order. GradeSubmissions starts workers that draw (submission, case) pairs from a shared counter;
// the first to reach a submission assembles it, and the one that finishes its last case marks its
// slot done. Meanwhile the calling thread waits for the slots in turn and hands each result to the
// sink. GradeLines grades a single text on the caller's thread, without slots, and can be stopped
// between cases.
std::unique_ptr<QRegularExpression> PatternOf(const TestCase& testCase)
{
    return testCase.Expect.TerminalPattern ? std::make_unique<QRegularExpression>(*testCase.Expect.TerminalPattern)
                                           : nullptr;
}

namespace {

// A submission in flight: assembled by the first worker that takes one of its cases,
// done when its last case has run.
struct Slot {
    std::once_flag Assembled;
    AssembledSubmission Submission;
    // Sized before the workers start and not resized while they run. Each element is written by
    // one worker, so no lock is needed.
    std::vector<CaseResult> Cases;
    std::atomic<std::size_t> Remaining{0};
    bool Done = false;  // guarded by Grading::Lock
};

QString NotGradedReason(const AssembledSubmission& submission)
{
    return submission.State == SubmissionState::Unreadable ? QStringLiteral("Abgabe nicht lesbar")
                                                           : QStringLiteral("Abgabe assembliert nicht");
}

// Takes over the submission's and cases' contents, so the caller must not use them afterwards.
SubmissionResult ResultOf(const TestPlan& plan, const QString& file, AssembledSubmission&& submission,
                          std::vector<CaseResult>&& cases)
{
    SubmissionResult result;
    result.File = file;
    result.State = submission.State;
    result.ReadError = std::move(submission.ReadError);
    result.Errors = std::move(submission.Errors);
    result.Pass1Aborted = submission.Pass1Aborted;
    if (submission.State == SubmissionState::Assembled) result.CodeDigest = std::move(submission.CodeDigest);
    result.Cases = std::move(cases);
    // A case earns all its points or none: cases worth 3, 3 and 4 with the second failed give 7.
    for (std::size_t c = 0; c < result.Cases.size(); ++c)
        if (result.Cases[c].Passed) result.Points += plan.Cases[c].Points;
    return result;
}

class Grading {
public:
    Grading(const TestPlan& plan, const QStringList& files, const QHash<QString, QString>& unreadable)
        : m_plan(plan), m_files(files), m_unreadable(unreadable), m_slots(files.size())
    {
        for (auto& slot : m_slots) {
            slot = std::make_unique<Slot>();
            slot->Cases.resize(plan.Cases.size());
            slot->Remaining = plan.Cases.size();
            slot->Done = plan.Cases.empty();  // no case: nothing would ever finish it
        }
    }

    // Takes (submission, case) pairs in order until none are left.
    void Work()
    {
        // QRegularExpression is reentrant, not thread-safe: each worker compiles its own.
        std::vector<std::unique_ptr<QRegularExpression>> patterns;
        for (const TestCase& testCase : m_plan.Cases) patterns.push_back(PatternOf(testCase));
        const std::size_t cases = m_plan.Cases.size();
        for (;;) {
            const std::size_t item = m_next.fetch_add(1);
            // With no cases the product is 0, so the worker returns before the division by cases
            // below.
            if (item >= m_slots.size() * cases) return;
            // With 3 cases, item 7 is case 1 of slot 2. The slot stays in place while a case is
            // open, since Deliver takes it only once it is done.
            Slot& slot = *m_slots[item / cases];
            const std::size_t c = item % cases;
            // Other workers that reach the same submission wait here until it is assembled, then
            // read it without a lock.
            std::call_once(slot.Assembled, [&] { Assemble(slot.Submission, m_files[qsizetype(item / cases)]); });
            const AssembledSubmission& submission = slot.Submission;
            if (submission.State == SubmissionState::Assembled) {
                slot.Cases[c] = RunCase(m_plan, m_plan.Cases[c], submission, patterns[c].get());
            } else {
                slot.Cases[c].Failures << NotGradedReason(submission);
            }
            // fetch_sub returns the value before the subtraction, so 1 means this was the last
            // open case.
            if (slot.Remaining.fetch_sub(1) == 1) {
                slot.Submission.Code = CodeList();  // a slow submission before it must not keep every image
                const std::lock_guard lock(m_lock);
                // Set under the lock so that Deliver cannot miss the wake-up between its test and
                // its wait. After this the worker must not touch the slot, which Deliver may free.
                slot.Done = true;
                m_changed.notify_all();
            }
        }
    }

    // Hands the results to the sink in file order as they complete.
    void Deliver(const ResultSink& sink)
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            std::unique_ptr<Slot> slot;
            {
                std::unique_lock lock(m_lock);
                m_changed.wait(lock, [&] { return m_slots[i]->Done; });
                // Moving the slot out frees it after its delivery, while m_slots keeps the size
                // that Work reads. The sink is called after the lock is released, so a slow one
                // does not hold up the workers.
                slot = std::move(m_slots[i]);
            }
            sink(ResultOf(m_plan, m_files[qsizetype(i)], std::move(slot->Submission), std::move(slot->Cases)));
        }
    }

private:
    void Assemble(AssembledSubmission& submission, const QString& file) const
    {
        if (const auto why = m_unreadable.constFind(file); why != m_unreadable.constEnd()) {
            // State keeps its initial value here; it must not be Assembled, or Work would run the
            // cases.
            submission.ReadError = *why;
            return;
        }
        submission = AssembleSubmission(file, m_plan);
    }

    // These three are references, so the caller's objects must outlive the workers.
    const TestPlan& m_plan;
    const QStringList& m_files;
    const QHash<QString, QString>& m_unreadable;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_lock;
    std::condition_variable m_changed;
};

}  // namespace

void GradeSubmissions(const TestPlan& plan, const QStringList& files, unsigned jobs, const ResultSink& sink,
                      const QHash<QString, QString>& unreadable)
{
    // hardware_concurrency may return 0 when the number is unknown; one worker is started then.
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    Grading grading(plan, files, unreadable);
    // Declared after grading, so the threads are joined before the object they use is destroyed.
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < jobs; ++i) workers.emplace_back([&] { grading.Work(); });
    grading.Deliver(sink);
}

SubmissionResult GradeLines(const TestPlan& plan, const QStringList& lines, const QString& name,
                            const std::function<bool()>& stopped)
{
    AssembledSubmission submission = AssembleSubmissionLines(lines, name, plan);
    std::vector<CaseResult> cases(plan.Cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // Cases not reached stay failed, without a reason and without points; a result is still
        // returned.
        if (stopped()) break;
        if (submission.State == SubmissionState::Assembled) {
            const auto pattern = PatternOf(plan.Cases[c]);
            cases[c] = RunCase(plan, plan.Cases[c], submission, pattern.get());
        } else {
            cases[c].Failures << NotGradedReason(submission);
        }
    }
    return ResultOf(plan, name, std::move(submission), std::move(cases));
}

}  // namespace q5
