// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/RegisterRows.h"

using namespace q5;

namespace {

using RegisterRowsTest = MachineTest;

// Each row reads, and where a user may write it stores, its own register: a row mapped to
// the wrong register shows or overwrites another one.
TEST_F(RegisterRowsTest, EachRowIsItsOwnRegister)
{
    const struct {
        int row;
        const char* name;
        Word Machine::*special;
        bool writable;
    } cases[] = {
        {0, "R0", nullptr, true},
        {1, "R1", nullptr, true},
        {9, "R9", nullptr, true},
        {15, "R15", nullptr, true},
        {PcRow, "PC", &Machine::PC, true},
        {IrRow, "IR", &Machine::IR, false},
        {EpcRow, "EPC", &Machine::EPC, false},
        {SpRow, "SP", &Machine::SP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine.R = {};
        machine.PC = machine.IR = machine.EPC = machine.SP = 0;
        Word& own = c.special ? machine.*c.special : machine.R[static_cast<std::size_t>(c.row)];
        own = 0x1234;
        EXPECT_EQ(RegisterRowName(c.row), QString::fromLatin1(c.name));
        for (int row = 0; row < RegisterRows; ++row)
            EXPECT_EQ(RegisterOfRow(machine, row), row == c.row ? Word{0x1234} : Word{0}) << "row " << row;

        EXPECT_EQ(WriteRegisterRow(machine, c.row, 0xBEEF), c.writable);
        EXPECT_EQ(own, c.writable ? Word{0xBEEF} : Word{0x1234});
        for (int row = 0; row < RegisterRows; ++row) {
            if (row == c.row) continue;
            EXPECT_EQ(RegisterOfRow(machine, row), Word{0}) << "row " << row;
        }
    }
}

TEST(RegisterRows, TheSpRowExistsOnlyWithExtendedOps)
{
    // Sixteen general registers with PC, IR and EPC make 19; SP is the twentieth.
    EXPECT_EQ(RegisterRowCount(false), 19);
    EXPECT_EQ(RegisterRowCount(true), 20);
}

}  // namespace
