// SPDX-License-Identifier: GPL-3.0-or-later
// The register and immediate instructions as source text: each row is assembled, loaded
// and executed once, so a wrong base code in the mnemonic table, a misplaced field in an
// encoder and a wrong case in the decoder all fail a row named by its source line.
#include "../assembler/AssembleHelpers.h"
#include "../emulator/MachineFixture.h"
#include "tests/core/TableRows.h"

#include "emulator/Execute.h"

#include <string>

using namespace q5;

namespace {

// The row's source runs at address 0 with R3 = D, R12 = S and the carry given; every
// other register holds a value of its own that must survive.
struct AluRow {
    const char* source;
    Word d;
    Word s;
    bool carryIn;
    Word result;  // R3 afterwards
    bool carryOut;
};

constexpr int DestinationRegister = 3;
constexpr int SourceRegister = 12;

Word Bystander(int r) { return static_cast<Word>(0x1010 * r + 0x0101); }

class AluTableTest : public MachineTest {
protected:
    void ExpectRow(const AluRow& row);
};

void AluTableTest::ExpectRow(const AluRow& row)
{
    SCOPED_TRACE(std::string(row.source) + (row.carryIn ? " with carry" : " without carry"));
    const Assembled assembled = AssembleText(row.source);
    ASSERT_TRUE(assembled.Errors().empty());
    ASSERT_EQ(assembled.Words().size(), 1u);
    Open(assembled.Words());
    for (int r = 0; r < 16; ++r) machine.R[r] = Bystander(r);
    machine.R[DestinationRegister] = row.d;
    machine.R[SourceRegister] = row.s;
    machine.Carry = row.carryIn;

    ExecuteOne(machine, false);

    EXPECT_EQ(machine.R[DestinationRegister], row.result);
    EXPECT_EQ(machine.Carry, row.carryOut);
    EXPECT_EQ(machine.R[SourceRegister], row.s);
    for (int r = 0; r < 16; ++r)
        if (r != DestinationRegister && r != SourceRegister) { EXPECT_EQ(machine.R[r], Bystander(r)) << "R" << r; }
    EXPECT_EQ(machine.PC, 2);
    EXPECT_TRUE(machine.Messages.Lines.empty());
}

}  // namespace

TEST_F(AluTableTest, ResultsOfTheRegisterAndImmediateInstructions)
{
    // clang-format off
    const AluRow rows[] = {
        // source            D       S       C in   result  C out
        {"MOV R3, R12",      0x1234, 0xABCD, true,  0xABCD, true},
        {"ADDU R3, R12",     0x1234, 0x1111, false, 0x2345, false},
        {"ADDU R3, R12",     0xFFFF, 0x0002, true,  0x0001, true},   // wraps; the carry neither counts nor changes
        {"SUBU R3, R12",     0x0001, 0x0002, false, 0xFFFF, false},
        {"SUBU R3, R12",     0x5000, 0x1000, true,  0x4000, true},
        {"AND R3, R12",      0x0FF0, 0x3C3C, false, 0x0C30, false},
        {"OR R3, R12",       0x0FF0, 0x3C3C, false, 0x3FFC, false},
        {"XOR R3, R12",      0x0FF0, 0x3C3C, true,  0x33CC, true},
        {"NOT R3",           0x00FF, 0x1234, true,  0xFF00, true},
        {"LSL R3, R12",      0x00FF, 0x0004, false, 0x0FF0, false},
        {"LSL R3, R12",      0x0001, 0x0011, false, 0x0002, false},  // the count is S and 15
        {"LSL R3, R12",      0x8001, 0x0010, true,  0x8001, true},
        {"LSR R3, R12",      0xFF00, 0x0004, false, 0x0FF0, false},
        {"LSR R3, R12",      0x8000, 0x000F, false, 0x0001, false},
        {"ASR R3, R12",      0x7F00, 0x0004, false, 0x07F0, false},
        {"ASR R3, R12",      0x8000, 0x000F, true,  0xFFFF, true},
        {"MOVI R3, 10",      0xFFFF, 0,      false, 0x000A, false},
        {"ADDI R3, 15",      0xFFF2, 0,      true,  0x0001, true},
        {"ADDI R3, 10",      0x1230, 0,      false, 0x123A, false},
        {"SUBI R3, 1",       0x0000, 0,      false, 0xFFFF, false},
        {"SUBI R3, 10",      0x123A, 0,      true,  0x1230, true},
        {"ANDI R3, 3",       0x1237, 0,      false, 0x0003, false},
        {"LSLI R3, 4",       0x0123, 0,      false, 0x1230, false},
        {"LSLI R3, 15",      0x0003, 0,      false, 0x8000, false},
        {"LSRI R3, 4",       0x1230, 0,      false, 0x0123, false},
        {"LSRI R3, 15",      0x8000, 0,      true,  0x0001, true},
        {"BSETI R3, 0",      0x1230, 0,      false, 0x1231, false},
        {"BSETI R3, 15",     0x0000, 0,      false, 0x8000, false},
        {"BCLRI R3, 0",      0xFFFF, 0,      false, 0xFFFE, false},
        {"BCLRI R3, 15",     0xFFFF, 0,      true,  0x7FFF, true},
    };
    // clang-format on
    TableRows checked;
    for (const AluRow& row : rows) checked.Row([&] { ExpectRow(row); });
}

// Each carry rule on both sides of the value where it flips.
TEST_F(AluTableTest, CarryBoundariesOfEveryCarryRule)
{
    // clang-format off
    const AluRow rows[] = {
        // source            D       S       C in   result  C out
        // ADDC: carry when D + S + C exceeds 0xFFFF.
        {"ADDC R3, R12",     0xFFFE, 0x0001, false, 0xFFFF, false},  // exactly 0xFFFF
        {"ADDC R3, R12",     0xFFFF, 0x0001, false, 0x0000, true},   // exactly 0x10000
        {"ADDC R3, R12",     0xFFFE, 0x0000, true,  0xFFFF, false},  // the carry in reaches 0xFFFF
        {"ADDC R3, R12",     0xFFFF, 0x0000, true,  0x0000, true},   // the carry in reaches 0x10000
        {"ADDC R3, R12",     0xFFFF, 0xFFFF, true,  0xFFFF, true},   // the largest sum
        {"ADDC R3, R12",     0x8000, 0x8000, false, 0x0000, true},
        {"ADDC R3, R12",     0x0001, 0x0001, true,  0x0003, false},
        // SUBC: borrow when D < S + C, unsigned.
        {"SUBC R3, R12",     0x0005, 0x0005, false, 0x0000, false},  // D = S + C
        {"SUBC R3, R12",     0x0005, 0x0006, false, 0xFFFF, true},   // D = S + C - 1
        {"SUBC R3, R12",     0x0005, 0x0004, true,  0x0000, false},  // D = S + C through the carry
        {"SUBC R3, R12",     0x0005, 0x0005, true,  0xFFFF, true},
        {"SUBC R3, R12",     0x0000, 0x0000, true,  0xFFFF, true},
        {"SUBC R3, R12",     0xFFFF, 0xFFFE, true,  0x0000, false},
        {"SUBC R3, R12",     0xFFFF, 0xFFFF, true,  0xFFFF, true},   // S + C is 0x10000
        {"SUBC R3, R12",     0x0000, 0xFFFF, true,  0x0000, true},
        // The one-bit shifts and rotates: the bit shifted out, never the carry in.
        {"LSLC R3",          0x8000, 0,      false, 0x0000, true},
        {"LSLC R3",          0x7FFF, 0,      true,  0xFFFE, false},
        {"LSRC R3",          0x0001, 0,      false, 0x0000, true},
        {"LSRC R3",          0xFFFE, 0,      true,  0x7FFF, false},
        {"ASRC R3",          0x0001, 0,      false, 0x0000, true},
        {"ASRC R3",          0xFFFE, 0,      true,  0xFFFF, false},
        {"ASRC R3",          0x8001, 0,      false, 0xC000, true},
        {"RLC R3",           0x8000, 0,      false, 0x0000, true},
        {"RLC R3",           0x7FFF, 0,      true,  0xFFFF, false},
        {"RLC R3",           0x8000, 0,      true,  0x0001, true},
        {"RRC R3",           0x0001, 0,      false, 0x0000, true},
        {"RRC R3",           0xFFFE, 0,      true,  0xFFFF, false},
        {"RRC R3",           0x0001, 0,      true,  0x8000, true},
        // The compares leave D and set the carry to their answer.
        {"CMPE R3, R12",     0x8000, 0x8000, false, 0x8000, true},
        {"CMPE R3, R12",     0x8000, 0x8001, true,  0x8000, false},
        {"CMPE R3, R12",     0x0001, 0x8001, true,  0x0001, false},
        {"CMPNE R3, R12",    0x1234, 0x1234, true,  0x1234, false},
        {"CMPNE R3, R12",    0x1234, 0x1235, false, 0x1234, true},
        {"CMPGT R3, R12",    0x0005, 0x0005, true,  0x0005, false},
        {"CMPGT R3, R12",    0x0006, 0x0005, false, 0x0006, true},
        {"CMPGT R3, R12",    0x0005, 0x0006, true,  0x0005, false},
        {"CMPGT R3, R12",    0x7FFF, 0x8000, false, 0x7FFF, true},   // signed: 32767 > -32768
        {"CMPGT R3, R12",    0x8000, 0x7FFF, true,  0x8000, false},
        {"CMPGT R3, R12",    0x0000, 0xFFFF, false, 0x0000, true},   // 0 > -1
        {"CMPGT R3, R12",    0xFFFF, 0x0000, true,  0xFFFF, false},
        {"CMPLT R3, R12",    0x0005, 0x0005, true,  0x0005, false},
        {"CMPLT R3, R12",    0x0004, 0x0005, false, 0x0004, true},
        {"CMPLT R3, R12",    0x0006, 0x0005, true,  0x0006, false},
        {"CMPLT R3, R12",    0x8000, 0x7FFF, false, 0x8000, true},
        {"CMPLT R3, R12",    0x7FFF, 0x8000, true,  0x7FFF, false},
        {"CMPLT R3, R12",    0xFFFF, 0x0000, false, 0xFFFF, true},   // -1 < 0
        {"CMPEI R3, 15",     0x000F, 0,      false, 0x000F, true},
        {"CMPEI R3, 15",     0x000E, 0,      true,  0x000E, false},
        {"CMPEI R3, 15",     0x001F, 0,      true,  0x001F, false},  // the immediate has no upper bits
        {"CMPEI R3, 0",      0x0000, 0,      false, 0x0000, true},
    };
    // clang-format on
    TableRows checked;
    for (const AluRow& row : rows) checked.Row([&] { ExpectRow(row); });
}
