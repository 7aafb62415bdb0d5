// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/CaseOnTimeline.h"
#include "emulator/BackStep.h"
#include "emulator/Machine.h"
#include "emulator/PumpChain.h"
#include "emulator/RunControl.h"
#include "grading/CaseRun.h"
#include "grading/Submission.h"
#include "grading/TestFileReader.h"
#include "timeline/RecordingPump.h"
#include "timeline/Timeline.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>
#include <random>

using namespace q5;

namespace {

QStringList ExampleLines(const char* path)
{
    QFile file(QStringLiteral(Q5_EXAMPLES_DIR "/") + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

TestPlan Plan(const std::string& json)
{
    const TestFileRead read = ParseTestFile(QByteArray::fromStdString(json), QStringLiteral("t.json"));
    EXPECT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    return read.Plan;
}

// The window's own pump in a run: batches of any size, as its time slices come. A run
// that misses the case's end stops at a step limit of its own.
struct Slices : EventPump {
    explicit Slices(Machine& machine) : M(machine) {}
    std::uint64_t InstructionsBeforeEvents() override
    {
        return std::uniform_int_distribution<std::uint64_t>(1, 50)(Random);
    }
    void ProcessEvents() override
    {
        if (M.Executed > MaxSteps) Stop(M);
    }
    static constexpr std::uint64_t MaxSteps = 100000;
    Machine& M;
    std::mt19937 Random{7};
};

// What a run of the case came to.
struct Outcome {
    QString Terminal;
    std::uint64_t Instructions = 0;
    QStringList Failures;
};

// The case on a machine as the emulator window has it: the timeline, its recording pump
// around the window's slices and the case's input.
struct CaseWindow {
    CaseWindow(const TestPlan& plan, const TestCase& testCase, const AssembledSubmission& submission)
        : M(std::make_unique<Machine>(plan.Options, submission.ExtendedOps)), Line(*M), Own(*M), Chain(*M, Own),
          Recording(*M, Line, Chain), Case(testCase)
    {
        PrepareCase(*M, plan, testCase, submission);
        Input = std::make_unique<CaseOnTimeline>(*M, Line, testCase);
        Chain.Follow(Input.get());
        M->Pump = &Recording;
        StartJournal(*M);
        Line.Begin();
    }
    void Go()
    {
        Run(*M);
        Line.Work();
    }
    void StepOnce()
    {
        Input->BeforeStep();
        Step(*M);
        Line.Work();
    }
    bool Ended() const
    {
        return Input->LimitReached() || M->LastStop == StopCause::Halt || M->LastStop == StopCause::EmulatorError;
    }
    Outcome Result() const
    {
        const std::uint64_t count = M->Executed - Line.Start();
        const RunEnd end = EndOf(*M, Input->LimitReached(), false);
        return {TerminalTextOf(M->Terminal.Lines), count, CaseResultOf(Case, *M, end, count, nullptr).Failures};
    }

    std::unique_ptr<Machine> M;
    Timeline Line;
    Slices Own;
    PumpChain Chain;
    RecordingPump Recording;
    const TestCase& Case;
    std::unique_ptr<CaseOnTimeline> Input;
};

Outcome GraderOutcome(const TestPlan& plan, const TestCase& testCase, const AssembledSubmission& submission)
{
    Machine machine(plan.Options, submission.ExtendedOps);
    CasePump pump(machine, testCase);
    machine.Pump = &pump;
    PrepareCase(machine, plan, testCase, submission);
    Run(machine);
    const CaseResult result = RunCase(plan, testCase, submission, nullptr);
    EXPECT_EQ(result.Instructions, machine.Executed);
    return {TerminalTextOf(machine.Terminal.Lines), machine.Executed, result.Failures};
}

// Whatever the user does on the way (steps, stops at a breakpoint, going back and running
// again), the keys and ticks arrive at the grader's instructions, each once, and the run
// ends as the grader's did.
TEST(CaseOnTimeline, EveryWayThroughTheRunEndsAsTheGradersRun)
{
    const QStringList echo = ExampleLines("echo/abgaben/musterloesung.asm");
    const QStringList clock = ExampleLines("clock-interrupt.asm");
    const std::string echoOptions = R"("options": {"interrupts": true}, "limit": 3000)";
    const struct {
        const char* name;
        QStringList source;
        int loopLine;  // where the program waits or its handler begins: a breakpoint for the drives
        std::string plan;
    } programs[] = {
        {"echo", echo, 18, "{" + echoOptions + R"(, "cases": [{"name": "a", "input": [{"text": "hallo", "after": 20},
            {"text": "q", "afterOutput": "hallo"}], "expect": {"terminal": "hallo\n"}}]})"},
        {"echo, after return", echo, 18, "{" + echoOptions + R"(, "cases": [{"name": "a", "input":
            [{"text": "ab\ncd", "afterReturn": 10}, {"text": "q", "after": 50}], "expect": {"terminal": "x"}}]})"},
        {"echo, to the limit", echo, 18, "{" + echoOptions + R"(, "cases": [{"name": "a", "input":
            [{"text": "abc", "afterReturn": 3}], "expect": {"terminal": "x"}}]})"},
        {"clock", clock, 17, R"({"options": {"interrupts": true}, "cases": [{"name": "a", "clock": 50,
            "expect": {"terminal": "4\n"}}]})"},
    };
    const struct {
        const char* name;
        std::function<void(CaseWindow&, int)> drive;
    } drives[] = {
        {"Go", [](CaseWindow& w, int) { w.Go(); }},
        {"steps, then Go",
         [](CaseWindow& w, int) {
             for (int i = 0; i < 150 && !w.Ended(); ++i) w.StepOnce();
             if (!w.Ended()) w.Go();
         }},
        {"Go from breakpoint to breakpoint",
         [](CaseWindow& w, int line) {
             w.M->BreakpointLine = line;
             for (int i = 0; i < 2000 && !w.Ended(); ++i) w.Go();
         }},
        {"to the end, back and again",
         [](CaseWindow& w, int) {
             w.Go();
             const std::uint64_t end = w.M->Executed;
             for (const std::uint64_t back : {end / 2, end / 3 + 1, std::uint64_t{1}}) {
                 w.Line.Seek(end - back);
                 w.Go();
             }
         }},
        {"back in the middle, a hand edit, Go",
         [](CaseWindow& w, int) {
             w.Go();
             w.Line.Seek(w.M->Executed / 2);
             // R10 typed in as it stands: the run goes on as before, but the recorded future
             // is gone, so the keys after here must come from the case again.
             w.Line.Record(TimelineEventKind::RegisterRow, 10, w.M->R[10]);
             w.Go();
         }},
        {"back in the middle, steps, Go",
         [](CaseWindow& w, int line) {
             w.M->BreakpointLine = line;
             w.Go();
             w.Go();
             w.M->BreakpointLine = NoEditorLine;
             w.Line.Seek(w.M->Executed / 2);
             for (int i = 0; i < 40 && !w.Ended(); ++i) w.StepOnce();
             w.Go();
         }},
    };
    for (const auto& program : programs) {
        const TestPlan plan = Plan(program.plan);
        const AssembledSubmission submission = AssembleSubmissionLines(program.source, QStringLiteral("p.asm"), plan);
        ASSERT_EQ(submission.State, SubmissionState::Assembled) << program.name;
        const Outcome grader = GraderOutcome(plan, plan.Cases[0], submission);
        for (const auto& drive : drives) {
            SCOPED_TRACE(std::string(program.name) + ", " + drive.name);
            CaseWindow window(plan, plan.Cases[0], submission);
            drive.drive(window, program.loopLine);
            ASSERT_TRUE(window.Ended());
            const Outcome outcome = window.Result();
            EXPECT_EQ(outcome.Terminal.toStdString(), grader.Terminal.toStdString());
            EXPECT_EQ(outcome.Instructions, grader.Instructions);
            EXPECT_EQ(outcome.Failures, grader.Failures);
        }
    }
}

}  // namespace
