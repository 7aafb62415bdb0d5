// SPDX-License-Identifier: GPL-3.0-or-later
// Every mnemonic of the instruction set, assembled once, against the word the instruction
// set prescribes. The expected words are written out by hand, never taken from the code,
// so a wrong base code in the table, a field put in the wrong place by an encoder or a
// directive fails the row of that mnemonic.
#include "../assembler/AssembleHelpers.h"
#include "tests/core/TableRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using namespace q5;

namespace {

struct WordRow {
    const char* mnemonic;
    const char* source;
    std::vector<Word> words;
};

// d = 3, s = 12, imm = 10 and offset 5 put a different digit into each field.
const WordRow WordRows[] = {
    {"NOT", "NOT R3", {0x2703}},
    {"LSLC", "LSLC R3", {0x2C03}},
    {"LSRC", "LSRC R3", {0x2D03}},
    {"ASRC", "ASRC R3", {0x2E03}},
    {"RLC", "RLC R3", {0x3E03}},
    {"RRC", "RRC R3", {0x3F03}},
    {"JMP", "JMP R3", {0xC003}},
    {"MOV", "MOV R3, R12", {0x20C3}},
    {"ADDU", "ADDU R3, R12", {0x21C3}},
    {"ADDC", "ADDC R3, R12", {0x22C3}},
    {"SUBU", "SUBU R3, R12", {0x23C3}},
    {"SUBC", "SUBC R3, R12", {0x2BC3}},
    {"AND", "AND R3, R12", {0x24C3}},
    {"OR", "OR R3, R12", {0x25C3}},
    {"XOR", "XOR R3, R12", {0x26C3}},
    {"LSL", "LSL R3, R12", {0x28C3}},
    {"LSR", "LSR R3, R12", {0x29C3}},
    {"ASR", "ASR R3, R12", {0x2AC3}},
    {"CMPE", "CMPE R3, R12", {0x30C3}},
    {"CMPNE", "CMPNE R3, R12", {0x31C3}},
    {"CMPGT", "CMPGT R3, R12", {0x32C3}},
    {"CMPLT", "CMPLT R3, R12", {0x33C3}},
    {"CMPEI", "CMPEI R3, 10", {0x3CA3}},
    {"MOVI", "MOVI R3, 10", {0x34A3}},
    {"ADDI", "ADDI R3, 10", {0x35A3}},
    {"SUBI", "SUBI R3, 10", {0x36A3}},
    {"ANDI", "ANDI R3, 10", {0x37A3}},
    {"LSLI", "LSLI R3, 10", {0x38A3}},
    {"LSRI", "LSRI R3, 10", {0x39A3}},
    {"BSETI", "BSETI R3, 10", {0x3AA3}},
    {"BCLRI", "BCLRI R3, 10", {0x3BA3}},
    {"LDW", "LDW R3, 5(R12)", {0x45C3}},
    {"STW", "STW R3, 5(R12)", {0x55C3}},
    {"BR", "BR $100", {0x80FE}},  // from address 0: difference 0x100 - 2
    {"JSR", "JSR $100", {0x90FE}},
    {"BT", "BT $100", {0xA0FE}},
    {"BF", "BF $100", {0xB0FE}},
    {"BSRI", "BSRI $100", {0x70FE}},
    {"TRAP", "TRAP 6", {0xD006}},
    {"RFI", "RFI", {0xE000}},
    {"EEPC", "EEPC", {0x6000}},
    {"HALT", "HALT", {0xF000}},
    {".PRHEX", ".PRHEX R3", {0x0813}},
    {".PRDEZ", ".PRDEZ R3", {0x0803}},
    {".PRSTR", ".PRSTR R3", {0x0823}},
    {".PRNEWLINE", ".PRNEWLINE", {0x0830}},
    // The stack directives: two instructions on the stack register, one extended word after .EXTOP.
    {".PUSH", ".STACK R12\n.PUSH R3", {0x362C, 0x50C3}},  // SUBI R12, 2; STW R3, 0(R12)
    {".POP", ".STACK R12\n.POP R3", {0x40C3, 0x352C}},    // LDW R3, 0(R12); ADDI R12, 2
    {".PUSH", ".EXTOP\n.PUSH R3", {0x1603}},
    {".POP", ".EXTOP\n.POP R3", {0x1A03}},
    {"MOV", ".EXTOP\nMOV SP, R12", {0x120C}},
    {"MOV", ".EXTOP\nMOV R3, SP", {0x1403}},
};

std::string HexWords(const std::vector<Word>& words)
{
    std::string text;
    for (const Word word : words) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(word));
        text += hex;
    }
    return text;
}

OptionSet WordOffsetsAndTraps()
{
    OptionSet options;
    options.ByteOffset = false;
    options.Trap_opt = true;
    return options;
}

}  // namespace

TEST(InstructionSet, EveryMnemonicAssemblesToItsPrescribedWord)
{
    TableRows checked;
    for (const WordRow& row : WordRows)
        checked.Row(row.source, [&] {
            const Assembled assembled = AssembleText(row.source, WordOffsetsAndTraps());
            EXPECT_TRUE(assembled.Errors().empty());
            EXPECT_EQ(HexWords(assembled.Words()), HexWords(row.words));
        });
}

// A mnemonic added to the table without a row above would go unchecked.
TEST(InstructionSet, EveryMnemonicThatMakesAWordHasARow)
{
    std::set<std::string> covered;
    for (const WordRow& row : WordRows) covered.insert(row.mnemonic);

    MnemonicTable table;
    InitMnemonicTable(table);
    int wordMakers = 0;
    for (const MnemonicSlot& slot : table.Slots) {
        if (slot.Format == InstructionFormat::None || slot.Format == InstructionFormat::Directive) continue;
        ++wordMakers;
        EXPECT_TRUE(covered.count(slot.Name.toStdString())) << slot.Name.toStdString();
    }
    EXPECT_EQ(wordMakers, 46);  // 42 instructions and the 4 print directives
}
