// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/RunControl.h"

using namespace q5;

namespace {

using RunControlTest = MachineTest;

constexpr Word Nop = 0x2000;  // MOV R0, R0
constexpr Word Halt = 0xF000;
constexpr Word Loop = 0x8FFE;  // BR to itself

TEST_F(RunControlTest, OpeningResetsTheRunStateAndMarksTheFirstLine)
{
    Options.InterOPT = true;
    machine.R[5] = 0x5555;
    machine.PC = 0x1234;
    machine.PendingInterrupt = 3;
    machine.BreakpointLine = 7;
    machine.BreakOnError = true;
    machine.DisplayValue = 0x4444;
    machine.MmuRegisters[3] = 0x3000;
    CodeList code{{0x0000, true, 0}, {Nop, false, 12}};
    OpenEmulator(machine, code);
    EXPECT_EQ(machine.PC, 0);
    EXPECT_EQ(machine.R[5], 0x5555);  // registers other than PC and IR are kept
    EXPECT_EQ(machine.PendingInterrupt, NoInterrupt);
    EXPECT_EQ(machine.BreakpointLine, NoEditorLine);
    EXPECT_FALSE(machine.BreakOnError);
    EXPECT_EQ(machine.DisplayValue, 0);
    EXPECT_EQ(machine.MmuRegisters[3], 0);
    EXPECT_EQ(machine.MmuRegisters[7], 0x7000);
    EXPECT_TRUE(machine.Stopped);
    EXPECT_TRUE(InterruptEnabled(machine));
    EXPECT_EQ(machine.ShownLine, 12);
    EXPECT_EQ(View.Calls.back(), "SetActiveLine(12)");
}

TEST_F(RunControlTest, GoOnHaltExecutesOneInstructionAndUnlocksTheGrids)
{
    Open({Halt});
    ::Run(machine);
    EXPECT_EQ(machine.InstructionCount, 1u);
    EXPECT_EQ(machine.PC, 0);
    EXPECT_TRUE(machine.Stopped);
    EXPECT_EQ(Pump.Calls, 0u);  // the pump never runs after the machine stopped
    EXPECT_EQ(View.Calls,
              (std::vector<std::string>{"ResetActiveLine", "GridsLocked", "StepButtonsOff", "GridsEditable",
                                        "SetActiveLine(1)", "StepButtonsOn"}));  // where it stopped
}

TEST_F(RunControlTest, BreakpointStopsWhenPcNextReachesItsLine)
{
    Open({Nop, Nop, Nop, 0x8FF8});  // three NOPs, then BR to 0
    machine.BreakpointLine = 1;     // PC is already on line 1
    ::Run(machine);
    EXPECT_EQ(machine.InstructionCount, 4u);
    EXPECT_EQ(machine.PC, 0);
    EXPECT_EQ(machine.LastStop, StopCause::Breakpoint);
    EXPECT_EQ(machine.ShownLine, NoEditorLine);  // the breakpoint keeps its own colour
}

TEST_F(RunControlTest, StepMarksTheNewLineButNotTheBreakpointLine)
{
    Open({Nop, Nop, Nop});
    machine.BreakpointLine = 3;
    Step(machine);
    EXPECT_EQ(machine.ShownLine, 2);
    Step(machine);
    EXPECT_EQ(View.Calls.back(), "ResetActiveLine");
    EXPECT_EQ(machine.ShownLine, 2);  // kept: only a new mark replaces it
    EXPECT_TRUE(machine.Stopped);
}

TEST_F(RunControlTest, StepOverRunsTheSubroutineToTheReturnAddress)
{
    // 0x0010: JSR 0x001E; 0x0012: HALT; 0x0014..0x0020: NOP; 0x0022: JMP R15
    Open({0x900C, Halt, Nop, Nop, Nop, Nop, Nop, Nop, Nop, 0xC00F}, 0x0010);
    machine.PC = 0x0010;
    StepOver(machine);
    EXPECT_EQ(machine.PC, 0x0012);
    EXPECT_EQ(machine.LastStop, StopCause::StepOverReturn);
    EXPECT_EQ(machine.ShownLine, 2);
    EXPECT_EQ(machine.StepOverTarget, NoStepOverTarget);
    EXPECT_EQ(View.Count("StepButtonsOff"), 0);
}

TEST_F(RunControlTest, StepOverAnEndlessSubroutineEndsOnStopAndMarksThePc)
{
    Open({0x9002, Halt, Loop});  // JSR 0x0004, which loops
    Pump.Actions[50] = [&] { Stop(machine); };
    StepOver(machine);
    EXPECT_EQ(machine.PC, 0x0004);
    EXPECT_EQ(machine.StepOverTarget, NoStepOverTarget);
    EXPECT_EQ(machine.ShownLine, 3);
}

TEST_F(RunControlTest, StepOverAnythingButJsrIsAStep)
{
    Open({0x7000, 0x0456});  // BSRI through the next word
    StepOver(machine);
    EXPECT_EQ(machine.PC, 0x0456);
    EXPECT_EQ(Pump.Calls, 0u);
}

TEST_F(RunControlTest, GoDoesNotStopWhenPcBecomesFfff)
{
    Open({0x3F11, 0xC001}, 0);  // RRC R1 (carry set: R1 := 0xFFFF from 0xFFFF); JMP R1
    machine.R[1] = 0xFFFF;
    machine.Carry = true;
    Pump.Actions[2] = [&] { EXPECT_FALSE(machine.Stopped); };
    Pump.Limit = 5;
    ::Run(machine);
    EXPECT_EQ(machine.LastStop, StopCause::StopRequest);
}

TEST_F(RunControlTest, EventsArriveBetweenInstructionsAndNestedGoRestartsTheCount)
{
    Options.InterOPT = true;
    Open({Nop, Nop, Nop, Nop, Loop});
    PokeWord(machine, 0x0100, Halt);
    Pump.Actions[2] = [&] { InterruptButtonRequest(machine); };
    ::Run(machine);
    EXPECT_EQ(machine.EPC, 0x0006);  // taken at the end of the third instruction
    EXPECT_EQ(machine.PC, 0x0100);
    EXPECT_EQ(machine.InstructionCount, 4u);

    Open({Nop, Nop, Nop, Halt});
    Pump.Executed = 0;
    Pump.Actions.clear();
    Pump.Actions[1] = [&] { ::Run(machine); };
    ::Run(machine);
    EXPECT_EQ(machine.InstructionCount, 3u);  // the nested Go counted from 0 again
    EXPECT_TRUE(machine.Stopped);
}

TEST_F(RunControlTest, PcZeroRestartsAndReenablesInterruptsOnlyWithTheOption)
{
    for (const bool option : {false, true}) {
        Options.InterOPT = option;
        Open({Nop, Nop});
        SetInterruptEnabled(machine, false);
        machine.PC = 0x0002;
        machine.PendingInterrupt = 0;
        ResetProgramCounter(machine);
        EXPECT_EQ(machine.PC, 0);
        EXPECT_EQ(InterruptEnabled(machine), option);
        EXPECT_EQ(machine.PendingInterrupt, 0);
        EXPECT_EQ(machine.ShownLine, 1);
    }
}

}  // namespace
