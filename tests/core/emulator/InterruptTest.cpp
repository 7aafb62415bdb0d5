// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/Execute.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/RunControl.h"

using namespace q5;

namespace {

using InterruptTest = MachineTest;

constexpr Word Movi1 = 0x3411;  // MOVI R1, 1: an instruction that does not branch
constexpr Word Halt = 0xF000;

TEST_F(InterruptTest, TrapEntersThroughItsVector)
{
    // The vector of TRAP 3 lies at 0x0100 + 2 * 3 = 0x0106. The handler is entered within the same
    // ExecuteOne, so no request is left pending, and EPC holds the address after the TRAP.
    Options.Trap_opt = true;
    Open({0xD003}, 0x0020);  // TRAP 3
    PokeWord(machine, 0x0106, 0x0456);
    machine.PC = 0x0020;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.EPC, 0x0022);
    EXPECT_EQ(machine.PC, 0x0456);
    EXPECT_EQ(machine.PendingInterrupt, NoInterrupt);
    EXPECT_EQ(View.Count("ShowEpc"), 1);
}

TEST_F(InterruptTest, HardwareRequestsStoreTheirCauseAndTakeEffectAfterTheNextInstruction)
{
    // Without the trap option the handler starts at 0x0100 itself; with it, the word at 0x0100 is
    // vector 0 and gives the handler, 0x0888. The last row repeats the button with the option on
    // to show the difference.
    const struct {
        int source;
        bool trapOption;
        Word cause;
        Word handler;
    } cases[] = {{0, false, CauseButton, 0x0100},
                 {1, false, CauseClock, 0x0100},
                 {2, false, CauseTerminalKey, 0x0100},
                 {0, true, CauseButton, 0x0888}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Options.Trap_opt = c.trapOption;
        Options.InterOPT = true;
        Open({Movi1}, 0x0030);
        PokeWord(machine, 0x0100, 0x0888);  // vector 0 when the table is in use
        machine.PC = 0x0030;
        if (c.source == 0) { EXPECT_TRUE(InterruptButtonRequest(machine)); }
        if (c.source == 1) ClockTickRequest(machine);
        if (c.source == 2) { EXPECT_TRUE(TerminalKeyRequest(machine, 0x61)); }
        EXPECT_EQ(PeekWord(machine, InterruptCause), c.cause);
        // The request itself already disables interrupts, before the handler is entered.
        EXPECT_FALSE(InterruptEnabled(machine));
        // The pending MOVI still runs, so R1 becomes 1 and EPC is the address after it, 0x0030 +
        // 2.
        ExecuteOne(machine, false);
        EXPECT_EQ(machine.R[1], 1);
        EXPECT_EQ(machine.EPC, 0x0032);
        EXPECT_EQ(machine.PC, c.handler);
    }
    // The key came with the third case and is still readable after the fourth has opened the
    // machine again.
    EXPECT_EQ(PeekWord(machine, KeyData), 0x0061);
    EXPECT_TRUE(machine.Terminal.Lines.empty());  // a typed key is not shown
}

TEST_F(InterruptTest, EnableGatesButtonAndKeyButNotTheClock)
{
    Options.InterOPT = false;
    Open({});
    EXPECT_FALSE(InterruptButtonRequest(machine));
    EXPECT_FALSE(TerminalKeyRequest(machine, 0x41));
    EXPECT_EQ(machine.PendingInterrupt, NoInterrupt);
    EXPECT_EQ(PeekWord(machine, InterruptCause), 0);
    ClockTickRequest(machine);
    // Source 0 is a real request and differs from NoInterrupt, so a test of PendingInterrupt for
    // zero would be wrong.
    EXPECT_EQ(machine.PendingInterrupt, 0);
    EXPECT_EQ(PeekWord(machine, InterruptCause), CauseClock);
}

TEST_F(InterruptTest, RequestBeforeABranchSavesTheBranchTarget)
{
    Options.InterOPT = true;
    Open({0x804E});  // BR 0x0050
    InterruptButtonRequest(machine);
    ExecuteOne(machine, false);
    // The branch is carried out first: 0x0002 + 0x004E = 0x0050 is the PC by the time it is saved.
    EXPECT_EQ(machine.EPC, 0x0050);
}

TEST_F(InterruptTest, HaltWithAPendingRequestStopsInTheHandler)
{
    Options.InterOPT = true;
    Open({Halt}, 0x0040);
    machine.PC = 0x0040;
    InterruptButtonRequest(machine);
    ::Run(machine);
    EXPECT_TRUE(machine.Stopped);
    // HALT leaves the PC on itself, so EPC is 0x0040 and not 0x0042. The request is still served,
    // and the machine stops with the PC at the handler's first instruction.
    EXPECT_EQ(machine.EPC, 0x0040);
    EXPECT_EQ(machine.PC, 0x0100);
}

TEST_F(InterruptTest, RfiReturnsAndEnablesEvenWithoutTheOption)
{
    Options.InterOPT = false;
    Open({0xE000});
    machine.EPC = 0x1234;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.PC, 0x1234);
    // RFI enables interrupts although the option set above is off.
    EXPECT_TRUE(InterruptEnabled(machine));
    EXPECT_EQ(View.Calls.front(), "InterruptOn");
}

TEST_F(InterruptTest, EepcSwapsWithR2)
{
    Open({0x6000});
    machine.R[2] = 0x1234;
    machine.EPC = 0x0042;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.R[2], 0x0042);
    EXPECT_EQ(machine.EPC, 0x1234);
}

TEST_F(InterruptTest, TrapReplacesAPendingHardwareRequest)
{
    Options.Trap_opt = true;
    Options.InterOPT = true;
    Open({0xD002});
    // Different handlers in vector 0, for the button, and vector 2, for the TRAP, show which
    // request won.
    PokeWord(machine, 0x0100, 0x0AAA);
    PokeWord(machine, 0x0104, 0x0BBB);
    InterruptButtonRequest(machine);
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.PC, 0x0BBB);
}

TEST_F(InterruptTest, PrintOperationsWriteToTheCurrentLine)
{
    Options.dolopt = true;  // the program's hex output keeps its own prefix
    Open(
        {0x0801, 0x0812, 0x0830, 0x0823, 0x0835, 0x0833});  // .PRDEZ R1 .PRHEX R2 .PRNEWLINE .PRSTR R3 .PRNEWLINE twice
    machine.R[1] = 0xFFFF;
    machine.R[2] = 0x00AB;
    machine.R[3] = 0x8000;
    PokeWord(machine, 0x8000, 0x0048);
    PokeWord(machine, 0x8002, 0x0069);
    for (int i = 0; i < 6; ++i) ExecuteOne(machine, false);
    // R1 is printed as a signed number, and the hex output follows on the same line, giving "-1"
    // and "0x00AB" run together. The string takes one character from each word and ends at the
    // zero word at 0x8004. Three line breaks make four lines.
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"-10x00AB", "Hi", "", ""}));
    EXPECT_EQ(machine.Terminal.TerminalLine, 3);
}

TEST_F(InterruptTest, PrstrWithoutAZeroWordStopsOnceAroundMemory)
{
    Open({0x0821});  // .PRSTR R1
    // The counter is wider than a Word because a 16-bit one would wrap to 0 and not reach the
    // bound 0x10000.
    for (std::uint32_t address = 0x8000; address < 0x10000; address += 2)
        PokeWord(machine, static_cast<Word>(address), 'x');
    // Starts at 2 to spare the instruction at address 0. That word is printed as well, so the
    // length is 0x4000 + 0x3FFF + 1 = 0x8000.
    for (std::uint32_t address = 0x0002; address < 0x8000; address += 2)
        PokeWord(machine, static_cast<Word>(address), 'y');
    machine.R[1] = 0x8000;
    ExecuteOne(machine, false);
    ASSERT_EQ(machine.Terminal.Lines.size(), 1u);
    // 16384 RAM words, then the ROM words up to the .PRSTR itself, which is not zero.
    EXPECT_EQ(machine.Terminal.Lines[0].size(), 0x8000);
    EXPECT_EQ(machine.Terminal.Lines[0].count(u'x'), 0x4000);
}

}  // namespace
