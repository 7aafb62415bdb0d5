// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/Execute.h"
#include "emulator/Memory.h"

#include <sstream>

using namespace q5;

namespace {

using ExecuteTest = MachineTest;

// One instruction at address 0 with R1 = D, R2 = S and the carry given.
struct AluCase {
    // The last hex digit names the destination, here R1, and the digit before it the source
    // register or a 4-bit immediate: 0x2221 is ADDC R1, R2 and 0x35F1 is ADDI R1, 15.
    Word instruction;
    Word d;
    Word s;
    bool carryIn;
    Word result;
    // Equal to carryIn in the rows for operations that leave the carry alone.
    bool carryOut;
    const char* name;
};

TEST_F(ExecuteTest, RegisterAndImmediateGroupsWithTheirCarryRules)
{
    // For SUBC the carry is a borrow, both going in and coming out: 5 - 5 - 1 gives 0xFFFF with
    // the carry set, 5 - 3 - 1 gives 1 with it clear.
    const AluCase cases[] = {
        {0x2221, 0xFFFF, 0x0000, true, 0x0000, true, "ADDC wraps and carries"},
        {0x2121, 0xFFFF, 0x0000, true, 0xFFFF, true, "ADDU leaves the carry"},
        {0x2221, 0x8000, 0x8000, false, 0x0000, true, "ADDC bit 16"},
        {0x2B21, 0x0000, 0x0001, false, 0xFFFF, true, "SUBC borrows"},
        {0x2B21, 0x0005, 0x0005, true, 0xFFFF, true, "SUBC borrows through the carry"},
        {0x2B21, 0x0005, 0x0003, true, 0x0001, false, "SUBC without borrow"},
        {0x2B21, 0x0000, 0xFFFF, true, 0x0000, true, "SUBC with S + C beyond 16 bits"},
        {0x2321, 0x0000, 0x0001, false, 0xFFFF, false, "SUBU leaves the carry"},
        {0x2021, 0x1111, 0x2222, false, 0x2222, false, "MOV"},
        {0x2421, 0x0FF0, 0x3C3C, false, 0x0C30, false, "AND"},
        {0x2521, 0x0FF0, 0x3C3C, false, 0x3FFC, false, "OR"},
        {0x2621, 0x0FF0, 0x3C3C, false, 0x33CC, false, "XOR"},
        {0x27F1, 0x00FF, 0x1234, false, 0xFF00, false, "NOT ignores s"},
        {0x2821, 0x0001, 0x0011, false, 0x0002, false, "LSL counts S and 15"},
        {0x2821, 0x0001, 0x0010, false, 0x0001, false, "LSL by 16 is by 0"},
        {0x2A21, 0x8000, 0x000F, false, 0xFFFF, false, "ASR copies bit 15"},
        {0x2921, 0x8000, 0x000F, false, 0x0001, false, "LSR enters zeros"},
        {0x2C21, 0x8001, 0, false, 0x0002, true, "LSLC"},
        {0x2D21, 0x8001, 0, false, 0x4000, true, "LSRC"},
        {0x2E21, 0x8001, 0, false, 0xC000, true, "ASRC keeps bit 15"},
        {0x2E21, 0x0002, 0, true, 0x0001, false, "ASRC clears"},
        {0x3221, 0x0001, 0xFFFF, false, 0x0001, true, "CMPGT is signed"},
        {0x3321, 0x0001, 0xFFFF, true, 0x0001, false, "CMPLT is signed"},
        {0x3021, 0x1234, 0x1234, false, 0x1234, true, "CMPE"},
        {0x3121, 0x1234, 0x1234, true, 0x1234, false, "CMPNE"},
        {0x3CF1, 0xFFFF, 0, true, 0xFFFF, false, "CMPEI compares with imm, not R15"},
        {0x3CF1, 0x000F, 0, false, 0x000F, true, "CMPEI equal"},
        {0x3441, 0xFFFF, 0, false, 0x0004, false, "MOVI"},
        {0x35F1, 0xFFF2, 0, false, 0x0001, false, "ADDI wraps"},
        {0x3611, 0x0000, 0, false, 0xFFFF, false, "SUBI wraps"},
        {0x3731, 0x1237, 0, false, 0x0003, false, "ANDI clears bits 15 to 4"},
        {0x38F1, 0x0003, 0, false, 0x8000, false, "LSLI"},
        {0x39F1, 0x8000, 0, false, 0x0001, false, "LSRI"},
        {0x3AF1, 0x0000, 0, false, 0x8000, false, "BSETI"},
        {0x3B01, 0xFFFF, 0, false, 0xFFFE, false, "BCLRI"},
        {0x3E01, 0x8000, 0, false, 0x0000, true, "RLC out of bit 15"},
        {0x3E01, 0x0001, 0, true, 0x0003, false, "RLC enters the old carry"},
        {0x3F01, 0x8001, 0, false, 0x4000, true, "RRC"},
        {0x3F01, 0x8001, 0, true, 0xC000, true, "RRC enters the old carry"},
    };
    for (const AluCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop sets no PC, so it relies on Open to bring it back to 0, where the instruction
        // lies. Registers and carry are set after opening.
        Open({c.instruction});
        machine.R[1] = c.d;
        machine.R[2] = c.s;
        // Differs from 15 to tell the immediate F from register 15: in the "CMPEI equal" row R1
        // holds 15, so the carry is set by a comparison with the number but would stay clear
        // against this 5.
        machine.R[15] = 0x0005;
        machine.Carry = c.carryIn;
        ExecuteOne(machine, false);
        EXPECT_EQ(machine.R[1], c.result);
        EXPECT_EQ(machine.Carry, c.carryOut);
        EXPECT_TRUE(machine.Messages.Lines.empty());
    }
}

TEST_F(ExecuteTest, InvalidEncodingsAreReportedAndChangeNothingElse)
{
    // Two rows are valid encodings whose option is off: 0x1600 would be .PUSH R0 with the extended
    // operations, and 0xD003 would be TRAP 3 with the trap option.
    const struct {
        Word instruction;
        bool extended;
        bool trap;
    } cases[] = {{0x2F00, false, false}, {0x3D00, false, false}, {0x0000, false, false}, {0x0840, false, false},
                 {0x0730, false, false}, {0x1600, false, false}, {0x1300, true, false},  {0xD003, false, false}};
    for (const auto& c : cases) {
        std::ostringstream name;
        name << std::hex << c.instruction;
        SCOPED_TRACE(name.str());
        ExtendedOps = c.extended;
        Options.Trap_opt = c.trap;
        Open({c.instruction}, 0x0020);
        machine.PC = 0x0020;
        // Start values other than zero make a partly executed instruction visible; a .PUSH, for
        // instance, would move SP from 0x8000 to 0x7FFE.
        machine.R[0] = 0x1234;
        machine.SP = 0x8000;
        machine.Carry = true;
        // Emptied after opening, so that the comparison below sees just what the executed
        // instruction reports.
        View.Messages.clear();
        // Cleared so that the check below can tell that an invalid opcode leaves the machine
        // running.
        machine.Stopped = false;
        ExecuteOne(machine, false);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"??? Ungültiger Opcode -- Adresse= 0x0020 (32) ???"});
        EXPECT_FALSE(machine.Stopped);
        // The invalid word is skipped like a normal instruction: 0x0020 + 2.
        EXPECT_EQ(machine.PC, 0x0022);
        EXPECT_EQ(machine.R[0], 0x1234);
        EXPECT_EQ(machine.SP, 0x8000);
        EXPECT_TRUE(machine.Carry);
        EXPECT_EQ(machine.PendingInterrupt, NoInterrupt);
    }
}

// The relative branches hold a signed 12-bit distance in bytes, added to the address after the
// instruction. 0x87FF at 0x0010 gives 0x0012 + 0x07FF = 0x0811, and 0x8800 at 0x1000 gives 0x1002
// - 0x0800 = 0x0802. An odd target is kept as it is.
TEST_F(ExecuteTest, BranchesCountFromTheNextWord)
{
    const struct {
        Word at;
        Word instruction;
        bool carry;
        Word pc;
        Word r15;
    } cases[] = {
        {0x0010, 0x8FFE, false, 0x0010, 0},                                           // BR to itself
        {0x0020, 0x9010, false, 0x0032, 0x0022},                                      // JSR leaves the return address
        {0x0010, 0x87FF, false, 0x0811, 0},                                           // widest forward distance
        {0x1000, 0x8800, false, 0x0802, 0},                                           // widest backward distance
        {0x0010, 0xA004, true, 0x0016, 0},                                            // BT taken
        {0x0010, 0xA004, false, 0x0012, 0},      {0x0010, 0xB004, false, 0x0016, 0},  // BF taken
        {0x0010, 0xB004, true, 0x0012, 0},       {0x0010, 0xC003, false, 0x4321, 0},  // JMP R3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instruction);
        Open({c.instruction}, c.at);
        machine.PC = c.at;
        machine.R[3] = 0x4321;
        // Starts at 0 so that a return address stands out: JSR must leave one here, and the other
        // branches must not.
        machine.R[15] = 0;
        machine.Carry = c.carry;
        ExecuteOne(machine, false);
        EXPECT_EQ(machine.PC, c.pc);
        EXPECT_EQ(machine.R[15], c.r15);
    }
}

// The distance counts from 0x0012, so 0x0012 + 2 = 0x0014 is the word read, and its content
// becomes the PC. R15 gets 0x0012, as after a JSR.
TEST_F(ExecuteTest, BsriJumpsThroughTheWordAtTheTarget)
{
    Open({0x7002, 0x0000, 0x0456}, 0x0010);  // BSRI to 0x0014, which holds 0x0456
    machine.PC = 0x0010;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.PC, 0x0456);
    EXPECT_EQ(machine.R[15], 0x0012);
    EXPECT_EQ(machine.RomReadMark, 0x0014);  // an operand read
}

TEST_F(ExecuteTest, LoadAndStoreTakeTheSubFieldAsWords)
{
    // The four-bit field is scaled by the word size: the load reads 0x8000 + 2 * 3 = 0x8006, the
    // store writes 0x9000 + 2 * 15 = 0x901E. The load has to come first, because its result is the
    // base address of the store.
    Open({0x4321, 0x5F12});  // LDW R1, 3(R2); STW R2, 15(R1)
    machine.R[2] = 0x8000;
    PokeWord(machine, 0x8006, 0x9000);
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.R[1], 0x9000);
    ExecuteOne(machine, false);
    EXPECT_EQ(PeekWord(machine, 0x901E), 0x8000);
}

TEST_F(ExecuteTest, HaltStaysOnItselfAndStopsTheMachine)
{
    Open({0xF000}, 0x0040);
    machine.PC = 0x0040;
    // Without this the check for Stopped could pass on a value set before the HALT ran.
    machine.Stopped = false;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.PC, 0x0040);
    EXPECT_TRUE(machine.Stopped);
    EXPECT_EQ(machine.LastStop, StopCause::Halt);
    EXPECT_EQ(View.Calls.front(), "GridsEditable");
}

TEST_F(ExecuteTest, OddPcExecutesTheWordBelowAndAdvancesFromTheOddValue)
{
    Open({0x3471, 0xC001});  // MOVI R1, 7; JMP R1
    machine.BreakOnError = false;
    // The jump goes to 0x0007, and the fetch there has to take this word at 0x0006. The PC then
    // moves on by 2 from the odd value, to 0x0009.
    PokeWord(machine, 0x0006, 0x3452);  // MOVI R2, 5
    ExecuteOne(machine, false);
    ExecuteOne(machine, false);
    ASSERT_EQ(machine.PC, 0x0007);
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.R[2], 5);
    EXPECT_EQ(machine.PC, 0x0009);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"??? FETCH - Ungerade Adresse -- Adresse= 0x0007 (7) ???"});
}

TEST_F(ExecuteTest, ExtendedInstructionsMoveAndStackThroughSp)
{
    ExtendedOps = true;
    Open({0x12F4, 0x1405, 0x1606, 0x1A07});  // MOV SP, R4 (second field ignored); MOV R5, SP; .PUSH R6; .POP R7
    machine.R[4] = 0x0000;                   // the stack wraps below address 0
    machine.R[6] = 0x7777;
    // SP goes from 0 to 0xFFFE when .PUSH subtracts 2, and back to 0 when .POP adds 2, so 0x7777
    // passes through the top word of memory into R7.
    for (int i = 0; i < 4; ++i) ExecuteOne(machine, false);
    EXPECT_EQ(machine.R[5], 0x0000);
    EXPECT_EQ(machine.SP, 0x0000);
    EXPECT_EQ(machine.R[7], PeekWord(machine, 0xFFFE));
    EXPECT_EQ(PeekWord(machine, 0xFFFE), 0x7777);
    // Three of the four instructions write SP; MOV R5, SP just reads it.
    EXPECT_EQ(View.Count("ShowStackPointer"), 3);
}

TEST_F(ExecuteTest, RegisterRowsAreShownOnlyWithAnimation)
{
    Open({0x2121, 0x2121});  // ADDU R1, R2 twice
    ExecuteOne(machine, false);
    EXPECT_EQ(View.Count("ShowRegister(1)"), 0);
    // The first ADDU ran without animation and left the count at 0, so the 1 expected below comes
    // from the second alone.
    machine.Animation = true;
    ExecuteOne(machine, false);
    EXPECT_EQ(View.Count("ShowRegister(1)"), 1);
}

TEST_F(ExecuteTest, CarryLabelIsRewrittenOnceAfterOpeningThenOnlyOnChange)
{
    Open({0x3011, 0x3011, 0x3021});  // CMPE R1, R1 twice, then CMPE R1, R2 with R2 = 1
    // Both start true and CMPE R1, R1 yields true again, so no change of value explains the first
    // rewrite.
    machine.Carry = true;
    machine.LastShownCarry = true;
    machine.R[2] = 1;
    for (int i = 0; i < 3; ++i) ExecuteOne(machine, false);
    // The opening forces the first, the unchanged second is left out, the third changes it.
    EXPECT_EQ(View.Count("ShowCarry"), 2);
    EXPECT_FALSE(machine.LastShownCarry);
}

}  // namespace
