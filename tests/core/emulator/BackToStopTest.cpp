// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"
#include "RandomRun.h"

#include "emulator/BackStep.h"
#include "emulator/Execute.h"
#include "emulator/RegisterRows.h"
#include "emulator/RunControl.h"

using namespace q5;

namespace {

// An endless loop over a RAM word, eight instructions a round from line 3 (address 4) on:
//   MOVI R1, 8 / LSLI R1, 12 / loop: LDW / ADDU / STW / ADDI / CMPE / BT skip / XOR / skip: BR loop
const std::vector<Word> LoopWords = {0x3481, 0x38C1, 0x4012, 0x2132, 0x5012, 0x3513, 0x3053, 0xA002, 0x2624, 0x8FF0};
constexpr std::int32_t LoadLine = 3;  // LDW, at address 4

// The line the editor marks after the calls it received, or -1.
int MarkedLine(const RecordingView& view)
{
    for (auto call = view.Calls.rbegin(); call != view.Calls.rend(); ++call) {
        if (*call == "ResetActiveLine") return -1;
        if (call->starts_with("SetActiveLine(")) return std::stoi(call->substr(14));
    }
    return -2;  // never told
}

class BackToStopTest : public MachineTest {
protected:
    BackToStopTest()
    {
        StartJournal(machine);
        Open(LoopWords);
    }
    void Go(std::uint64_t instructions)
    {
        Pump.Executed = 0;
        Pump.Limit = instructions;
        q5::Run(machine);
    }
    std::uint64_t Position() const { return machine.Journal.Position; }
};

// Each press goes back over one step or run, to where the machine stood before it; the
// window hears of the way back once, however long it was.
TEST_F(BackToStopTest, ReturnsToWhereEachStepOrRunBegan)
{
    Step(machine);
    Step(machine);
    Go(500);
    ASSERT_EQ(Position(), 502u);

    View.Calls.clear();
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 2u);
    EXPECT_EQ(machine.PC, 4);
    EXPECT_EQ(View.Count("ShowRegister(" + std::to_string(PcRow) + ")"), 1);
    EXPECT_EQ(View.Count("ShowRegister(2)"), 1);
    EXPECT_EQ(MarkedLine(View), 3);  // as after a step

    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 1u);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 0u);
    EXPECT_EQ(StepBackToPreviousStop(machine), BackStepResult::NothingToUndo);
}

// Single back-steps into a run: the next press goes on to where the run began; a step made
// there begins where the back-steps left the machine.
TEST_F(BackToStopTest, BackStepsInsideARunLeadToItsBeginning)
{
    Step(machine);
    Go(100);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 1u);

    Go(50);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    Step(machine);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 48u);
}

// On the way back the breakpoint line ends the way as it would end a run forward; the next
// press goes on from there, and past the line to the stops before.
TEST_F(BackToStopTest, StopsOnTheBreakpointLineOnTheWay)
{
    Step(machine);
    Go(100);
    machine.BreakpointLine = LoadLine;
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, 4);
    const std::uint64_t first = Position();
    EXPECT_GT(first, 90u);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, 4);
    EXPECT_LT(Position(), first);
    EXPECT_GT(Position(), 1u);
    // Without the line the way goes on to the stops before: where Go began, then the step's.
    machine.BreakpointLine = NoEditorLine;
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 1u);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Position(), 0u);
}

// A hand edit forgets the stops with the journal: the way back ends at the edit.
TEST_F(BackToStopTest, AHandEditEndsTheWayBack)
{
    Step(machine);
    Step(machine);
    WriteRegisterRow(machine, 3, 0x1234);
    Step(machine);
    Step(machine);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, 4);
    EXPECT_EQ(machine.R[3], 0x1234);
    EXPECT_EQ(StepBackToPreviousStop(machine), BackStepResult::NothingToUndo);
}

// Landing on the breakpoint line leaves no line marked, whether the way back took one step
// or many, even where the state it restored had no marked line.
TEST_F(BackToStopTest, OnTheBreakpointLineNoLineStaysMarked)
{
    for (const auto back : {StepBack, StepBackToPreviousStop}) {
        SCOPED_TRACE(back == StepBack ? "Step back" : "Back to stop");
        StartJournal(machine);
        Open(LoopWords);
        Step(machine);
        Go(3);
        machine.BreakpointLine = 1;
        while (back(machine) == BackStepResult::SteppedBack) {}
        ASSERT_EQ(machine.PC, 0);
        EXPECT_EQ(MarkedLine(View), -1);
        machine.BreakpointLine = NoEditorLine;
    }
}

// A stop older than the journal reaches: the way back ends at the journal's floor and says
// so; nothing is left to take back.
TEST_F(BackToStopTest, AStopOlderThanTheJournalEndsTheWayAtItsFloor)
{
    Step(machine);
    machine.Stopped = false;
    ExecuteWhileRunning(machine, 12'000'000, false);
    machine.Stopped = true;
    ASSERT_TRUE(machine.Journal.Truncated());
    const std::uint64_t floor = Position() - machine.Journal.UndoableEntries();
    ASSERT_GT(floor, 1u);
    EXPECT_EQ(StepBackToPreviousStop(machine), BackStepResult::EndReached);
    EXPECT_EQ(Position(), floor);
    EXPECT_FALSE(CanStepBack(machine));
    EXPECT_EQ(StepBackToPreviousStop(machine), BackStepResult::EndReached);
}

// For random programs with requests, breakpoints and runs: the way back ends at the first
// state that ends it or else where the last step or run began, and leaves the machine and
// its window as single back-steps to that state do.
TEST(BackToStopProperty, EqualsSingleBackStepsToTheSameState)
{
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        const RandomProgram program(seed);
        std::mt19937 random(seed * 104729u);
        const auto n = std::uniform_int_distribution<std::uint64_t>(1, 300)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", N " + std::to_string(n) + (program.Go ? ", Go" : ", steps"));

        RandomRun run(program, true);
        run.RunTo(n);
        RandomRun single(program, true);
        single.RunTo(n);
        const std::deque<std::uint64_t>& stops = run.Machine().Journal.Stops;
        ASSERT_FALSE(stops.empty());
        const std::uint64_t begun = stops.back() < n ? stops.back() : stops[stops.size() - 2];

        ASSERT_EQ(StepBackToPreviousStop(run.Machine()), BackStepResult::SteppedBack);
        const std::uint64_t reached = run.Machine().Journal.Position;
        ASSERT_GE(reached, begun);
        while (single.Machine().Journal.Position > reached) {
            ASSERT_FALSE(StopsGoingBack(single.Machine()) && single.Machine().Journal.Position < n);
            ASSERT_EQ(single.StepBack(), BackStepResult::SteppedBack);
        }
        if (reached > begun) { EXPECT_TRUE(StopsGoingBack(single.Machine())); }
        const Compared what{program.Animation, true};
        ASSERT_EQ(MachineDifference(run.Machine(), single.Machine(), what), "");
        ASSERT_EQ(ShownDifference(run.Shown(), single.Shown(), what), "");
    }
}

}  // namespace
