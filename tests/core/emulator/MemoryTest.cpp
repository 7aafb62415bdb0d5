// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/Execute.h"
#include "emulator/Memory.h"
#include "emulator/RunControl.h"

using namespace q5;

namespace {

constexpr Word LoadR1FromR2 = 0x4021;  // LDW R1, 0(R2)
constexpr Word StoreR1AtR2 = 0x5021;   // STW R1, 0(R2)
constexpr Word Halt = 0xF000;

using MemoryTest = MachineTest;

TEST_F(MemoryTest, EveryEvenAddressHasItsOwnWordAndAnOddOneSharesIt)
{
    for (std::uint32_t address = 0; address < 0x10000; address += 2)
        PokeWord(machine, static_cast<Word>(address), static_cast<Word>(address ^ 0x5A5A));
    for (std::uint32_t address = 0; address < 0x10000; ++address) {
        ASSERT_EQ(PeekWord(machine, static_cast<Word>(address)), static_cast<Word>((address & ~1u) ^ 0x5A5A))
            << address;
    }
}

TEST_F(MemoryTest, OddAddressIsReportedAndReadsTheWordBelow)
{
    const struct {
        bool dollar;
        const char* line;
    } cases[] = {{false, "??? FETCH - Ungerade Adresse -- Adresse= 0x8001 (32769) ???"},
                 {true, "??? FETCH - Ungerade Adresse -- Adresse= $8001 (32769) ???"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Options.dolopt = c.dollar;
        View.Messages.clear();
        machine.Messages.Lines.clear();
        PokeWord(machine, 0x8000, 0xBEEF);
        EXPECT_EQ(Fetch(machine, 0x8001, true), 0xBEEF);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.line});
        EXPECT_EQ(machine.Messages.Lines.size(), 1u);
    }
}

TEST_F(MemoryTest, RomRefusesStoresExceptAtKeyDataAndCause)
{
    const struct {
        Word address;
        bool stored;
    } cases[] = {{0x0100, false}, {0x7010, false},        {0x7006, false},
                 {KeyData, true}, {InterruptCause, true}, {0x8000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Open({StoreR1AtR2, Halt});
        View.Messages.clear();
        machine.R[1] = 0x1234;
        machine.R[2] = c.address;
        ExecuteOne(machine, false);
        EXPECT_EQ(PeekWord(machine, c.address) == 0x1234, c.stored);
        EXPECT_EQ(View.Messages.empty(), c.stored);
        EXPECT_EQ(machine.PC, 2);
    }
    // Without "Break on error" the machine goes on; the text is the system's own.
    Open({StoreR1AtR2});
    View.Messages.clear();
    machine.R[2] = 0x0100;
    ExecuteOne(machine, false);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"??? Schreiben ins ROM -- Adresse= 0x0100 (256) ???"});
}

TEST_F(MemoryTest, BreakOnErrorStopsAfterTheInstructionAndMarksItsLine)
{
    Open({0x3401, StoreR1AtR2, Halt});  // MOVI R1, 0; STW R1, 0(R2) with R2 = 0x0100
    machine.R[2] = 0x0100;
    machine.BreakOnError = true;
    ::Run(machine);
    EXPECT_TRUE(machine.Stopped);
    EXPECT_EQ(machine.LastStop, StopCause::EmulatorError);
    EXPECT_EQ(machine.PC, 4);         // the STW completed, the HALT did not run
    EXPECT_EQ(machine.ShownLine, 2);  // line of PC - 2, the STW
    EXPECT_EQ(View.Calls.back(), "StepButtonsOn");
}

TEST_F(MemoryTest, MmuTranslatesReadsAndExposesItsRegisters)
{
    Options.MMUopt = true;
    Open({});
    PokeWord(machine, 0x0000, 0x1111);
    PokeWord(machine, 0x5234, 0x5555);
    machine.MmuRegisters[1] = 0x5ABC;                 // the low 12 bits are ignored
    EXPECT_EQ(Fetch(machine, 0x8000, true), 0x1111);  // page 8 maps to page 0 after a reset
    EXPECT_EQ(Fetch(machine, 0x7012, true), 0x5ABC);  // page 7 maps to itself: MMU register 1
    EXPECT_EQ(Fetch(machine, 0x1234, true), 0x5555);

    Open({StoreR1AtR2});
    machine.R[1] = 0x9000;
    machine.R[2] = 0x701E;  // MMU register 7
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.MmuRegisters[7], 0x9000);
    EXPECT_EQ(View.Count("ShowMmuRegister(7)"), 1);
    EXPECT_EQ(PeekWord(machine, 0x701E), 0);
}

TEST_F(MemoryTest, WithoutMmuTheWindowIsPlainRom)
{
    PokeWord(machine, 0x7010, 0x4242);
    EXPECT_EQ(Fetch(machine, 0x7010, true), 0x4242);
    PutMem(machine, 0x7010, 1, true);
    EXPECT_EQ(PeekWord(machine, 0x7010), 0x4242);
    EXPECT_EQ(machine.Messages.Lines.size(), 1u);
}

TEST_F(MemoryTest, PushStoresUntranslatedWhilePopReadsThroughTheMmu)
{
    ExtendedOps = true;
    Options.MMUopt = true;
    Open({0x1603, 0x1A04});            // .PUSH R3; .POP R4
    machine.MmuRegisters[8] = 0x9000;  // logical 0x8xxx reads physical 0x9xxx
    machine.SP = 0x8010;
    machine.R[3] = 0xAAAA;
    PokeWord(machine, 0x900E, 0xBBBB);
    ExecuteOne(machine, false);
    EXPECT_EQ(PeekWord(machine, 0x800E), 0xAAAA);
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.R[4], 0xBBBB);
    EXPECT_EQ(machine.SP, 0x8010);
}

TEST_F(MemoryTest, LoadingSendsDeviceWordsToTheDevicesAndRecordsLines)
{
    const CodeList code{{0x0000, true, 0},  {0x1111, false, 4}, {0x7000, true, 5},
                        {0x0241, false, 6}, {0x7000, true, 7},  {0x0341, false, 8},
                        {0x0037, false, 9}, {0x0100, true, 10}, {0x2222, false, 11}};
    OpenEmulator(machine, code);
    EXPECT_EQ(PeekWord(machine, 0x0000), 0x1111);
    EXPECT_EQ(PeekWord(machine, 0x7000), 0);
    EXPECT_EQ(TerminalLines(), std::vector<std::string>{"A"});
    EXPECT_EQ(machine.DisplayValue, 0x0037);
    EXPECT_EQ(PeekWord(machine, 0x0100), 0x2222);
    EXPECT_EQ(machine.AddressLines[0x0100], 11);
    EXPECT_EQ(machine.AddressLines[0x0102], NoLine);
    EXPECT_FALSE(machine.LoadingImage);
    EXPECT_TRUE(machine.Messages.Lines.empty());
}

TEST_F(MemoryTest, FullMessageListStopsWithTheBoxAndDropsTheOldestTen)
{
    Open({});  // cleared memory: every word is an invalid instruction
    ::Run(machine);
    EXPECT_EQ(machine.LastStop, StopCause::EmulatorError);
    EXPECT_EQ(machine.InstructionCount, 201u);
    ASSERT_EQ(View.Messages.size(), 201u);
    EXPECT_EQ(View.Messages[0].toStdString(), "??? Ungültiger Opcode -- Adresse= 0x0000 (0) ???");
    EXPECT_EQ(View.Messages.back().toStdString(),
              "BOX Sie sollten Fehlermeldungen des Emulators ernst nehmen und auch einmal darauf zu achten!");
    ASSERT_EQ(machine.Messages.Lines.size(), 190u);
    EXPECT_EQ(machine.Messages.Lines.front(), View.Messages[10]);
    // The next Go lists ten more errors before the list is full again.
    ::Run(machine);
    EXPECT_EQ(machine.InstructionCount, 11u);
}

TEST_F(MemoryTest, ReadMarksFollowCellsAndWriteMarkNeedsAnimation)
{
    Open({LoadR1FromR2, LoadR1FromR2, StoreR1AtR2, StoreR1AtR2});
    machine.R[2] = 0x8006;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.RamReadMark, 0x8006);
    machine.R[2] = 0x9010;  // between the windows: no cell, the mark stays
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.RamReadMark, 0x8006);
    EXPECT_EQ(machine.RamWriteMark, NoMark);
    machine.Animation = true;
    machine.R[2] = 0xFF40;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.RamWriteMark, 0xFF40);
    machine.R[2] = 0x9010;
    ExecuteOne(machine, false);
    EXPECT_EQ(machine.RamWriteMark, NoMark);
    EXPECT_EQ(View.Count("Mark RamWrite 65344->-1"), 1);
}

TEST_F(MemoryTest, RomReadMarkMovesOnlyForOperandReadsBelow8K)
{
    const struct {
        Word address;
        bool operand;
        std::int32_t mark;
    } cases[] = {{0x0010, true, 0x0010}, {0x0010, false, 0x0100}, {0x0190, true, NoMark}, {0x2000, true, 0x0100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        machine.RomReadMark = 0x0100;
        Fetch(machine, c.address, c.operand);
        EXPECT_EQ(machine.RomReadMark, c.mark);
    }
}

TEST(MemoryCells, GridCellsOfBothWindows)
{
    // A row holds five words: 0x900C is word 2054 of RAM, and 2054 = 410 * 5 + 4 gives row 410,
    // column 5, as columns count from 1. The upper window continues at row 411.
    const struct {
        Word address;
        int row;
        int column;
    } cases[] = {{0x8000, 0, 1},   {0x900C, 410, 5}, {0x900D, 410, 5},
                 {0xFF38, 411, 1}, {0xFFFE, 430, 5}, {0x900E, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(RamCellOf(c.address).Row, c.row);
        EXPECT_EQ(RamCellOf(c.address).Column, c.column);
    }
    EXPECT_EQ(RomCellOf(0x018E).Row, 39);
    EXPECT_EQ(RomCellOf(0x018E).Column, 5);
    EXPECT_EQ(RomCellOf(0x0190).Row, -1);
}

}  // namespace

namespace {

TEST_F(MemoryTest, ClearRamEmptiesTheLowerWindowAndAFewWordsBeyond)
{
    for (const Word address : {0x7FFE, 0x8000, 0xA020, 0xA022, 0xFF38}) PokeWord(machine, address, 0x1111);
    machine.MmuRegisters[7] = 0x1000;
    ClearRam(machine);
    ClearMmu(machine);
    EXPECT_EQ(PeekWord(machine, 0x7FFE), 0x1111);
    EXPECT_EQ(PeekWord(machine, 0x8000), 0);
    EXPECT_EQ(PeekWord(machine, 0xA020), 0);
    EXPECT_EQ(PeekWord(machine, 0xA022), 0x1111);
    EXPECT_EQ(PeekWord(machine, 0xFF38), 0x1111);
    EXPECT_EQ(machine.MmuRegisters[7], 0x7000);
}

}  // namespace
