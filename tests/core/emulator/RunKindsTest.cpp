// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/BackStep.h"
#include "emulator/RunControl.h"
#include "emulator/Watchpoints.h"

#include <algorithm>
#include <optional>

using namespace q5;

// The rules every kind of run keeps, whether the user steps, goes or steps over: each rule
// is one test, run once for each kind, so a rule a kind forgets fails under that kind's name.

namespace {

constexpr Word Nop = 0x2000;  // MOV R0, R0: writes R0
constexpr Word Halt = 0xF000;

// Line n holds the word at address 2 (n - 1). Each test steps over the NOP first, so that the
// run under test is not the first one; it starts on the JSR at 0x0002.
//   0x0000 NOP / 0x0002 JSR 0x0008 / 0x0004 HALT / 0x0006 NOP / 0x0008 sub: NOP / 0x000A JMP R15
const std::vector<Word> Program = {Nop, 0x9004, Halt, Nop, Nop, 0xC00F};
constexpr Word RunStart = 0x0002;

struct RunKind {
    const char* Name;
    void (*Start)(Machine&);
    Word EndPc;                             // without watches
    std::optional<Word> WatchR0HitAddress;  // the instruction a watch on writes of R0 stops after
};

void Go(Machine& machine) { q5::Run(machine); }

const RunKind RunKinds[] = {
    {"Step", Step, 0x0008, std::nullopt},  // the JSR alone writes R15 only
    {"Go", Go, 0x0004, 0x0008},            // on to the HALT
    {"StepOver", StepOver, 0x0004, 0x0008},
};

void PrintTo(const RunKind& kind, std::ostream* out) { *out << kind.Name; }

class RunKindTest : public MachineTest, public ::testing::WithParamInterface<RunKind> {
protected:
    RunKindTest()
    {
        Pump.Limit = 1000;
        StartJournal(machine);
        Open(Program);
    }

    // The NOP at 0x0000, then the kind of run under test.
    void StepThenRun()
    {
        Step(machine);
        ASSERT_EQ(machine.PC, RunStart);
        View.Calls.clear();
        GetParam().Start(machine);
    }

    // The line the editor marks after the calls it received, -1 if none.
    int MarkedLine() const
    {
        for (auto call = View.Calls.rbegin(); call != View.Calls.rend(); ++call) {
            if (*call == "ResetActiveLine") return -1;
            if (call->starts_with("SetActiveLine(")) return std::stoi(call->substr(14));
        }
        return -1;
    }

    // The view's last call among these, or "" when it received none of them.
    std::string LastCallOf(const std::vector<std::string>& calls) const
    {
        const auto last = std::find_first_of(View.Calls.rbegin(), View.Calls.rend(), calls.begin(), calls.end());
        return last == View.Calls.rend() ? std::string() : *last;
    }
};

TEST_P(RunKindTest, ForgetsTheWatchHitOfTheRunBefore)
{
    SetWatch(machine, RegisterWatch(0), WatchWrite);
    Step(machine);
    ASSERT_TRUE(machine.Watches.Hit.has_value());
    ASSERT_EQ(machine.Watches.Hit->InstructionAddress, 0x0000);
    GetParam().Start(machine);
    const std::optional<Word> expected = GetParam().WatchR0HitAddress;
    ASSERT_EQ(machine.Watches.Hit.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(machine.Watches.Hit->InstructionAddress, *expected);
        EXPECT_EQ(machine.LastStop, StopCause::Watchpoint);
        EXPECT_EQ(machine.PC, *expected + 2);
    }
}

// "Back to stop" takes back this run alone, not the step before it too.
TEST_P(RunKindTest, BackToStopReturnsToWhereTheRunBegan)
{
    machine.R[15] = 0x1234;
    StepThenRun();
    ASSERT_EQ(machine.PC, GetParam().EndPc);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, RunStart);
    EXPECT_EQ(machine.Journal.Position, 1u);
    EXPECT_EQ(machine.R[15], 0x1234);
}

TEST_P(RunKindTest, EndsStoppedWithTheGridsEditableAndThePcLineMarked)
{
    StepThenRun();
    EXPECT_TRUE(machine.Stopped);
    EXPECT_EQ(machine.PC, GetParam().EndPc);
    EXPECT_EQ(machine.ShownLine, machine.AddressLines[machine.PC]);
    EXPECT_EQ(MarkedLine(), machine.AddressLines[machine.PC]);
    const std::string grids = LastCallOf({"GridsLocked", "GridsEditable"});
    EXPECT_TRUE(grids.empty() || grids == "GridsEditable") << grids;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunKindTest, ::testing::ValuesIn(RunKinds),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
