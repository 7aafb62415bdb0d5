// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssembleHelpers.h"

#include <gtest/gtest.h>

using namespace q5;

using Errors = std::vector<std::pair<int, int>>;
using Words = std::vector<Word>;

// Assembles short sources with AssembleText and compares what the directives leave behind: the
// placed words, the recorded errors as pairs of line and error code, and the symbol values. Pass 1
// fixes the size of each line and so the label addresses; pass 2 places the words, so a bad
// operand can leave fewer words than pass 1 counted. The last test calls AssembleSource itself, to
// run one Assembler several times.
TEST(Directives, PlaceTheirWords)
{
    // Values are cut to 16 bits: 70000 - 65536 = 4464 = 0x1170. A .DEFS block holds its own word
    // numbers counting from 1, and a count of 0 or below places nothing. A .PUSH takes two words,
    // with the stack register in the low digit of the first and in the third digit of the second
    // (0x362E, 0x50E3 for R14). After .EXTOP it takes one word, but lines before the .EXTOP keep
    // the long form.
    const struct {
        const char* source;
        Words words;
    } cases[] = {
        {".DEFW 5+3", {0x0008}},
        {".DEFW 1, 2+3, 4", {0x0001, 0x0005, 0x0004}},
        {"L: .DEFW L+2", {0x0002}},
        {".DEFW -1, 70000", {0xFFFF, 0x1170}},
        {".DEFW 2147483647+1", {0x0000}},  // sums do not overflow
        {".DEFS 3", {1, 2, 3}},
        {".DEFS 0\n.DEFS -2", {}},
        {".STACK R14\n.PUSH R3\n.POP R3", {0x362E, 0x50E3, 0x40E3, 0x352E}},
        {".PUSH R3", {0x3620, 0x5003}},  // R0 until a .STACK line
        {".EXTOP\n.PUSH R3\n.POP R3", {0x1603, 0x1A03}},
        {".PUSH R1\n.EXTOP", {0x3620, 0x5001}},
        {".ASCII \"Hi\"", {0x48, 0x69}},
        {".ASSHO \"Abc\"", {0x41, 0x62, 0x63}},  // pass 2 keeps the case
        {".ASCII \"a;b\"", {0x61, 0x3B, 0x62}},
        {".ASCII \"\"", {}},
        {"A\"b: .ascii \"Hi\"", {0x48, 0x69}},
        {".ASCII \"\xF0\x9F\x98\x80\"", {0xD83D, 0xDE00}},  // one word per UTF-16 code unit
        {".ORG 100 whatever\nHALT", {0xF000}},
        {"X: .EQU 7\n.DEFW X", {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const Assembled result = AssembleText(c.source);
        EXPECT_EQ(result.Words(), c.words);
        // A refused line can still place the expected words, as .DEFW 1+X does, so the error list
        // needs its own check.
        EXPECT_TRUE(result.Errors().empty());
    }
}

TEST(Directives, OrgStartsANewRunOfWordsAtAnEvenAddress)
{
    // The odd address 7 is rounded up to 8. Each run opens with an origin entry, which makes four
    // entries: origin 0, HALT, origin 8, HALT.
    const Assembled result = AssembleText("HALT\n.ORG 7\nHALT");
    // Stops the test here on a wrong size, because the lines below index into Code.
    ASSERT_EQ(result.Asm.Code.size(), 4u);
    EXPECT_TRUE(result.Asm.Code[0].IsOrigin);
    EXPECT_EQ(result.Asm.Code[0].Value, 0);
    EXPECT_TRUE(result.Asm.Code[2].IsOrigin);
    EXPECT_EQ(result.Asm.Code[2].Value, 8);
    EXPECT_EQ(result.Asm.Code[3].Line, 3);
}

TEST(Directives, BadOperandsKeepWhatWasPlacedBefore)
{
    // A value is placed only once the token after it is accepted, so ".DEFW 1, 2 3" keeps the 1
    // and loses the 2. A term missing at the end of the line counts 0: "4+" still places 4.
    const struct {
        const char* source;
        Words words;
        Errors errors;
    } cases[] = {
        {".DEFW 5+3+2", {}, {{1, SyntaxError}}},
        {".DEFW 1 2", {}, {{1, SyntaxError}}},
        {".DEFW 1, 2 3", {1}, {{1, SyntaxError}}},  // 2 was read, not placed
        {".DEFW 1,", {1}, {{1, SyntaxError}}},
        {".DEFW 1+X", {1}, {{1, SyntaxError}}},  // an invalid term counts 0
        {".DEFW 3+5, 4+", {8, 4}, {{1, SyntaxError}}},
        {".DEFW 1+X, 2+Y, 3", {1, 2, 3}, {{1, SyntaxError}}},  // one error for the line
        {".DEFW 1+, 2", {}, {{1, SyntaxError}}},               // the comma was taken as the term
        {".DEFW", {}, {{1, InvalidValue}}},
        {".DEFW 5-3", {}, {{1, InvalidValue}}},
        {".ORG NOWHERE", {}, {{1, InvalidValue}}},
        {".EQU", {}, {{1, UnresolvedEqu}}},
        {".DEFS 2 X", {2}, {{1, SyntaxError}}},  // the first word fails, the rest is stored
        {".ASCII x", {}, {{1, InvalidString}}},  // pass 1 leaves a lone character to pass 2
        {".ASCII \"", {}, {{1, InvalidString}}},
        {".STACK SP", {}, {{1, RegisterExpected}}},
        {".STACK R1 X", {}, {{1, SyntaxError}}},
        {".PUSH", {}, {{1, RegisterExpected}}},
        {".POP R1 R2", {}, {{1, SyntaxError}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const Assembled result = AssembleText(c.source);
        EXPECT_EQ(result.Words(), c.words);
        EXPECT_EQ(result.Errors(), c.errors);
    }
}

TEST(Directives, ABadDefwTermKeepsTheAddressesOfPass1)
{
    // Pass 1 sized two words, so A lies at 4 and the branch from 6 has difference -4.
    const Assembled result = AssembleText(".DEFW 3+5, 4+\nA: HALT\nBR A");
    EXPECT_EQ(result.SymbolValue("A"), 4);
    // The difference counts from the address after the branch: 4 - (6 + 2) = -4, whose low 12 bits
    // are FFC.
    EXPECT_EQ(result.Words(), (Words{8, 4, 0xF000, 0x8FFC}));
}

TEST(Directives, StackRegisterStaysAfterARefusedStackLine)
{
    // The 5 in both words of the .PUSH shows that R5 is still the stack register.
    EXPECT_EQ(AssembleText(".STACK R5\n.STACK SP\n.PUSH R1").Words(), (Words{0x3625, 0x5051}));
}

TEST(Directives, ExtopGovernsTheEmulatorAfterTheAssembly)
{
    EXPECT_TRUE(AssembleText(".EXTOP\nHALT").Asm.ExtendedOps);
    EXPECT_FALSE(AssembleText("HALT").Asm.ExtendedOps);
}

TEST(ErrorList, KeepsRecordingOrderAndShowsTheGermanText)
{
    const Assembled result = AssembleText("ADDI R1, 16 X\nX: .EQU Y\nY: HALT");
    EXPECT_EQ(result.Errors(), (Errors{{2, UnresolvedEqu}}));  // pass 1 stops the assembly
    EXPECT_EQ(ErrorEntryText(result.Asm.Errors.Entries[0]), "Fehler in Zeile 2: ?????????");

    EXPECT_EQ(ErrorEntryText({1234, RegisterExpected}), "Fehler in Zeile 1234: Register erwartet");
    EXPECT_EQ(ErrorText(MissingOperand), "Fehlender Operand");
    EXPECT_EQ(ErrorText(AddressTooLarge), "Adresse größer als $FFFF");
    EXPECT_EQ(ErrorText(ProgramTooLarge), "Programm zu groß (mehr als 1048576 Worte)");
    EXPECT_EQ(ErrorText(14), "?????????");
}

TEST(AssembleSource, AssemblingTwiceLeavesNothingOfTheFirstRun)
{
    Assembler assembler;
    OptionSet options;
    // Both sources define A, so a symbol left over from the first run would make the second one
    // report a duplicate label.
    const QStringList broken = {QStringLiteral("A: HALT"), QStringLiteral("BR B")};
    const QStringList good = {QStringLiteral("A: HALT"), QStringLiteral(".EXTOP")};
    AssembleSource(assembler, broken, options);
    ASSERT_EQ(assembler.Errors.Entries.size(), 1u);
    const AssembleOutcome second = AssembleSource(assembler, good, options);
    EXPECT_TRUE(assembler.Errors.Empty());
    EXPECT_FALSE(assembler.HasErrors());
    // The origin entry and the HALT; .EXTOP places no word.
    EXPECT_EQ(assembler.Code.size(), 2u);
    EXPECT_EQ(assembler.Symbols.All().size(), 1u);
    EXPECT_EQ(second.StatusText, StatusNoErrors);
    // The run before this one switched the extended operations on and this source has no .EXTOP,
    // so the flag must be reset at the start of a run.
    AssembleSource(assembler, broken, options);
    EXPECT_FALSE(assembler.ExtendedOps);
}
