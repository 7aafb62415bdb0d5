// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssembleHelpers.h"
#include "tests/core/TableRows.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

// Checks how instructions become 16-bit words and which errors refused operands give. An
// EncodingCase pairs a source with its words and the two options that change the encoding;
// OptionsFor turns these into the OptionSet for AssembleText. The remaining tests cover the order
// of the operand checks, the range of the trap number and the address counter after a line that
// placed nothing.
struct EncodingCase {
    const char* source;
    std::vector<Word> words;
    // When set, the offset in the source counts bytes while the field counts words: 8(R2) is
    // stored as 4, the same word as 4(R2) with the option off.
    bool byteOffset = true;
    // TRAP is a known mnemonic only with this option; without it the line gives MnemonicExpected.
    bool trap = false;
};

OptionSet OptionsFor(const EncodingCase& c)
{
    OptionSet options;
    options.ByteOffset = c.byteOffset;
    options.Trap_opt = c.trap;
    return options;
}

}  // namespace

TEST(Encoding, EveryFormatBuildsItsWord)
{
    // Two-register forms hold the second operand in bits 4 to 7 and the first in bits 0 to 3, so
    // MOV R1, R2 ends in 21. Branches hold the target minus the address after the branch in 12
    // bits: BR 0 at $10 gives 0 - $12 = -18, stored as FEE.
    const EncodingCase cases[] = {
        {"MOV R1, R2", {0x2021}},
        {"  mov  r1 ,  r2 ", {0x2021}},
        {"ADDI R3, 15", {0x35F3}},
        {"ADDI R1, 15 ; note", {0x35F1}},
        {"HALT", {0xF000}},
        {"NOT R7", {0x2707}},
        {"RRC R15", {0x3F0F}},
        {"LDW R1, 4(R2)", {0x4421}, false},
        {"LDW R1, 8(R2)", {0x4421}},
        {"LDW R1, 9(R2)", {0x4421}},  // an odd byte offset loses its lowest bit
        {"LDW R1, 16(R2)", {0x4821}},
        {"LDW R1, (R2)", {0x4021}},
        {"STW R3, 31(R4)", {0x5F43}},
        {"TRAP 3", {0xD003}, true, true},
        {".PRHEX R5", {0x0815}},
        {".PRDEZ R0", {0x0800}},
        {".PRSTR R12", {0x082C}},
        {".PRNEWLINE", {0x0830}},
        {"RFI\nEEPC", {0xE000, 0x6000}},
        {".EXTOP\nMOV SP, R4\nMOV R4, SP", {0x1204, 0x1404}},
        {".EXTOP\nMOV SP, R3", {0x1203}},
        {".ORG $10\nBR 0", {0x8FEE}},
        {".ORG $10\nBR $100", {0x80EE}},
        {".ORG $1000\nBR $1801\nBR $0804", {0x87FF, 0x8800}},  // +2047 and -2048
        {"L: JSR L\nBT L\nBF L\nBSRI L", {0x9FFE, 0xAFFC, 0xBFFA, 0x7FF8}},
        {"CMPEI R1, X", {}},       // no word: the value is invalid
        {"A\"b: halt", {0xF000}},  // pass 2 keeps the case after the quote in the label
    };
    TableRows checked;
    // Only the words are compared, so the CMPEI row passes although its line is refused; errors
    // are the subject of the next test.
    for (const auto& c : cases)
        checked.Row(c.source, [&] { EXPECT_EQ(AssembleText(c.source, OptionsFor(c)).Words(), c.words); });
}

TEST(Encoding, OperandErrorsComeInCheckOrder)
{
    using Errors = std::vector<std::pair<int, int>>;
    // The limits come from the field widths. The load offset has four bits, so with byte offsets
    // 31 becomes 15 and still fits, while 32 becomes 16 and does not. From $1000 a branch to $1802
    // needs $1802 - $1002 = 2048, one more than the largest difference. Rows with two errors show
    // that a range error does not replace the syntax error found before it.
    const struct {
        const char* source;
        Errors errors;
        bool byteOffset = true;
    } cases[] = {
        {"MOV R1", {{1, CommaExpected}}},
        {"MOV", {{1, RegisterExpected}}},
        {"MOV R1, R16", {{1, RegisterExpected}}},
        {"MOV R1, R2, R3", {{1, SyntaxError}}},
        {"MOV SP, R3", {{1, RegisterExpected}}},  // SP needs .EXTOP
        {".EXTOP\nMOV SP, SP", {{2, RegisterExpected}}},
        {".EXTOP\nADDU SP, R1", {{2, RegisterExpected}}},  // only MOV has SP forms
        {"NOT SP", {{1, RegisterExpected}}},
        {"ADDI R1, 16", {{1, InvalidValue}}},
        {"ADDI R1, -1", {{1, InvalidValue}}},
        {"ADDI R1, 16 X", {{1, SyntaxError}, {1, InvalidValue}}},  // range check after syntax
        {"ADDI R1 5", {{1, CommaExpected}}},
        {"ADDI R1, NOWHERE", {{1, InvalidValue}}},
        {"LDW R1, 2 R2", {{1, OpenParenExpected}}},
        {"LDW R1, (R2", {{1, CloseParenExpected}}},
        {"LDW R1, (R2) X", {{1, SyntaxError}}},
        {"LDW R1, 40 R2", {{1, OpenParenExpected}, {1, InvalidValue}}},
        {"LDW R1, 16(R2)", {{1, InvalidValue}}, false},
        {"LDW R1, 32(R2)", {{1, InvalidValue}}},
        {"BR", {{1, SyntaxError}}},
        {"BR NOWHERE", {{1, InvalidValue}}},
        {".ORG $1000\nBR $1802", {{2, InvalidOffset}}},
        {".ORG $1000\nBR $0800", {{2, InvalidOffset}}},
        {"L: BR L X", {{1, SyntaxError}}},
        {"TRAP 1", {{1, MnemonicExpected}}},  // traps are off
        {"HALT R1", {{1, SyntaxError}}},
        {"FOO R1", {{1, MnemonicExpected}}},
        {".PRHEX SP", {{1, RegisterExpected}}},
        {".PRNEWLINE R1", {{1, SyntaxError}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        OptionSet options;
        options.ByteOffset = c.byteOffset;
        const Assembled result = AssembleText(c.source, options);
        EXPECT_EQ(result.Errors(), c.errors);
        EXPECT_TRUE(result.Asm.HasErrors());
        // Pass 1 leaves the status text empty when it aborts, so this text also shows that the
        // errors came from pass 2.
        EXPECT_EQ(result.Outcome.StatusText, StatusWithErrors);
    }
}

TEST(Encoding, TrapNumberMustFitItsField)
{
    OptionSet options;
    // Without the option both lines would fail on the mnemonic and the range check would not be
    // reached.
    options.Trap_opt = true;
    EXPECT_EQ(AssembleText("TRAP 16", options).Errors(), (std::vector<std::pair<int, int>>{{1, InvalidValue}}));
    EXPECT_EQ(AssembleText("TRAP 15", options).Words(), std::vector<Word>{0xD00F});
}

TEST(Encoding, AFailedLineLeavesTheCounterWhereItWas)
{
    const Assembled result = AssembleText("MOV R1\nA: HALT\nB: BR A");
    // Pass 1 gave A the address 2; pass 2 placed nothing for line 1, so HALT lies at 0 and
    // the branch from 2 to A (2) has difference -2.
    EXPECT_EQ(result.Words(), (std::vector<Word>{0xF000, 0x8FFE}));
    // Pass 2 does not move labels: A keeps 2 although its HALT was placed at 0.
    EXPECT_EQ(result.SymbolValue("A"), 2);
}
