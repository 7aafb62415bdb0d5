// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/BackStep.h"
#include "emulator/Breakpoints.h"
#include "emulator/RunControl.h"

using namespace q5;

namespace {

constexpr Word Nop = 0x2000;  // MOV R0, R0
constexpr Word Halt = 0xF000;

TEST(BreakpointsSet, KeepsOnlyLinesAnAddressCanNameInAscendingOrder)
{
    Breakpoints set;
    set.SetLines({9, 3, 0, -1, 65535, 70000, 3, 65534});
    EXPECT_EQ(set.Lines(), (std::vector<std::int32_t>{3, 9, 65534}));
    EXPECT_FALSE(set.StopsOn(NoLine));
    EXPECT_TRUE(set.StopsOn(65534));
    set.Add(4);
    set.Remove(3);
    set.Remove(0);  // never there
    EXPECT_FALSE(set.StopsOn(3));
    EXPECT_EQ(set.Lines(), (std::vector<std::int32_t>{4, 9, 65534}));
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.StopsOn(9));
}

struct BreakCase {
    const char* Name;
    std::int32_t OneLine;  // the clicked breakpoint line
    std::vector<std::int32_t> Extra;
    std::vector<std::int32_t> RemovedAgain;
    Word StopPc;
    StopCause Stop;
};

void PrintTo(const BreakCase& test, std::ostream* out) { *out << test.Name; }

// Lines 1..5 hold NOP, NOP, NOP, NOP, HALT at 0, 2, ..., 8; line 9 holds no code.
const BreakCase BreakCases[] = {
    {"ExtraLine", NoEditorLine, {3}, {}, 4, StopCause::Breakpoint},
    {"OneLineAlone", 3, {}, {}, 4, StopCause::Breakpoint},
    {"ExtraBeforeTheOneLine", 4, {2}, {}, 2, StopCause::Breakpoint},
    {"OneLineBeforeTheExtra", 2, {4}, {}, 2, StopCause::Breakpoint},
    {"BothOnOneLine", 3, {3}, {}, 4, StopCause::Breakpoint},
    {"LineWithoutCode", NoEditorLine, {9}, {}, 8, StopCause::Halt},
    {"RemovedLineNoLongerStops", NoEditorLine, {2, 4}, {2}, 6, StopCause::Breakpoint},
    {"AllRemoved", NoEditorLine, {2, 4}, {2, 4}, 8, StopCause::Halt},
};

class ExtraBreakpointTest : public MachineTest, public ::testing::WithParamInterface<BreakCase> {};

// Each case with and without the journal: the two copies of the instruction loop.
TEST_P(ExtraBreakpointTest, GoStopsWhenThePcReachesAnyBreakpointLine)
{
    const BreakCase& test = GetParam();
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "journal" : "no journal");
        Open({Nop, Nop, Nop, Nop, Halt});
        if (journal) StartJournal(machine);
        machine.BreakpointLine = test.OneLine;
        machine.ExtraBreakpoints.SetLines(test.Extra);
        for (const std::int32_t line : test.RemovedAgain) machine.ExtraBreakpoints.Remove(line);
        ::Run(machine);
        EXPECT_EQ(machine.PC, test.StopPc);
        EXPECT_EQ(machine.LastStop, test.Stop);
        EXPECT_EQ(machine.InstructionCount, test.Stop == StopCause::Halt ? 5u : test.StopPc / 2u);
        // Where the run stopped is marked, except on the clicked line, which shows by its
        // colour.
        const std::int32_t stopLine = test.StopPc / 2 + 1;
        const bool marked = stopLine != test.OneLine;
        EXPECT_EQ(machine.ShownLine, marked ? stopLine : NoEditorLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtraBreakpointTest, ::testing::ValuesIn(BreakCases),
                         [](const auto& test) { return std::string(test.param.Name); });

using ExtraBreakpointRunTest = MachineTest;

TEST_F(ExtraBreakpointRunTest, GoFromAnExtraLineStopsOnlyWhenThePcComesBack)
{
    Open({Nop, Nop, Nop, 0x8FF8});  // three NOPs, then BR to 0
    machine.ExtraBreakpoints.Add(1);
    ::Run(machine);
    EXPECT_EQ(machine.InstructionCount, 4u);
    EXPECT_EQ(machine.PC, 0);
    EXPECT_EQ(machine.LastStop, StopCause::Breakpoint);
}

TEST_F(ExtraBreakpointRunTest, StepOverStopsInsideTheSubroutineAndMarksThatLine)
{
    // 0x0010: JSR 0x001E; 0x0012: HALT; 0x0014..0x0020: NOP; 0x0022: JMP R15
    Open({0x900C, Halt, Nop, Nop, Nop, Nop, Nop, Nop, Nop, 0xC00F}, 0x0010);
    machine.PC = 0x0010;
    machine.ExtraBreakpoints.Add(9);
    StepOver(machine);
    EXPECT_EQ(machine.PC, 0x0020);
    EXPECT_EQ(machine.LastStop, StopCause::Breakpoint);
    EXPECT_EQ(machine.ShownLine, 9);  // unlike the clicked line, an extra one takes the active mark
}

// The window's clicks arrive between two batches of a run; the next batch must see them.
TEST_F(ExtraBreakpointRunTest, LinesSetDuringARunStopItAtOnce)
{
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "further line" : "clicked line");
        Open({Nop, Nop, Nop, 0x8FF8});  // three NOPs, then BR to 0
        machine.BreakpointLine = NoEditorLine;
        machine.ExtraBreakpoints.Clear();
        Pump.Executed = 0;
        Pump.Actions[9] = [&] {  // PC is then on line 2
            if (extra)
                machine.ExtraBreakpoints.Add(3);
            else
                machine.BreakpointLine = 3;
        };
        ::Run(machine);
        EXPECT_EQ(machine.LastStop, StopCause::Breakpoint);
        EXPECT_EQ(machine.PC, 4);
        EXPECT_EQ(machine.InstructionCount, 10u);
    }
}

// "Back to stop" ends on a further breakpoint line as a run forward would.
TEST_F(ExtraBreakpointRunTest, BackToStopEndsOnAFurtherLine)
{
    StartJournal(machine);
    Open({Nop, Nop, Nop, 0x8FF8});  // three NOPs, then BR to 0
    Step(machine);
    Pump.Limit = 100;
    ::Run(machine);
    machine.ExtraBreakpoints.Add(3);
    ASSERT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, 4);
    EXPECT_GT(machine.Journal.Position, 90u);
}

TEST_F(ExtraBreakpointRunTest, OpeningTheEmulatorKeepsThem)
{
    machine.ExtraBreakpoints.SetLines({2, 5});
    Open({Nop, Nop});
    EXPECT_EQ(machine.ExtraBreakpoints.Lines(), (std::vector<std::int32_t>{2, 5}));
}

}  // namespace
