// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageHelpers.h"
#include "tests/core/assembler/AssembleHelpers.h"

#include <gtest/gtest.h>

using namespace q5;
using enum TokenKind;

namespace {

using Seen = std::vector<std::pair<std::string, TokenKind>>;

// The tokens of one line as (text, kind), left to right.
Seen TokensOfLine(const SourceAnalysis& analysis, const QStringList& lines, int line)
{
    Seen seen;
    // Line numbers count from 1 while both containers count from 0, so line must lie between 1 and
    // the number of lines.
    const LineTokens& range = analysis.Lines[line - 1];
    for (int i = range.First; i < range.First + range.Count; ++i)
        seen.emplace_back(Covered(lines[line - 1], analysis.Tokens[i].Columns), analysis.Tokens[i].Kind);
    return seen;
}

// The last line of `source`, read after the lines before it.
Seen TokensOfLastLine(const char* source)
{
    const QStringList lines = SourceLines(source);
    // The whole source is analysed, but only the tokens of the last line are returned. In
    // ".LOCAL\n@L: BR @L" the first line is there only as context and its tokens are not compared.
    return TokensOfLine(Analyse(source), lines, int(lines.size()));
}

}  // namespace

TEST(Tokens, KindsAsTheAssemblerReadsThem)
{
    const struct {
        const char* source;
        Seen expected;
        // clang-format off
    } cases[] = {
        {"LOOP: movi r1, $1F ; count",
         {{"LOOP", Label}, {"movi", Mnemonic}, {"r1", Register}, {"$1F", Number}, {"; count", Comment}}},
        {"; a whole line", {{"; a whole line", Comment}}},
        {"   ; after blanks", {{"; after blanks", Comment}}},
        {"  Start: HALT", {{"Start", Label}, {"HALT", Mnemonic}}},
        {"LOOP : HALT", {}},  // a blank before the colon: LOOP is an unknown mnemonic
        {".LOCAL\n@L: BR @L", {{"@L", LocalLabel}, {"BR", Mnemonic}, {"@L", LocalLabelReference}}},
        {"LDW R1, 4(R2)", {{"LDW", Mnemonic}, {"R1", Register}, {"4", Number}, {"R2", Register}}},
        {"STW R1, (SP)", {{"STW", Mnemonic}, {"R1", Register}, {"SP", Register}}},
        {".defw 5+3, LATER\nLATER: .EQU 2", {{"LATER", Label}, {".EQU", Directive}, {"2", Number}}},
        {"D: .DEFW 5+D, x",
         {{"D", Label}, {".DEFW", Directive}, {"5", Number}, {"D", LabelReference}, {"x", LabelReference}}},
        {".STACK R5", {{".STACK", Directive}, {"R5", Register}}},
        {".STACK R5\n.POP r3 ; c", {{".POP", Directive}, {"r3", Register}, {"; c", Comment}}},
        {".EXTOP\n.PUSH R3", {{".PUSH", Directive}, {"R3", Register}}},
        // A register is a register wherever it stands, a comma or parenthesis missing too.
        {"ADDU R2 R1", {{"ADDU", Mnemonic}, {"R2", Register}, {"R1", Register}}},
        {"LDW R1, 2 R0", {{"LDW", Mnemonic}, {"R1", Register}, {"2", Number}, {"R0", Register}}},
        {"BR r3", {{"BR", Mnemonic}, {"r3", Register}}},
        {".END junk", {{".END", Directive}}},  // never examined
        {".LOCAL ; c", {{".LOCAL", Directive}, {"; c", Comment}}},
        {"FOO R1, X ; c", {{"; c", Comment}}},  // nothing after an unknown mnemonic is read
        {"  ", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(TokensOfLastLine(c.source), c.expected);
    }
}

// Pass 2 reads no line after the one whose statement is .END, so the editor colours and
// underlines nothing there; a .END in a string or comment, or .ENDLOCAL, ends nothing.
TEST(Tokens, NoneAndNoDiagnosticAfterEnd)
{
    const struct {
        const char* source;
        int lastRead;  // the last line that may have tokens
    } cases[] = {
        {".END\nLOOP: BR LOOP ; c\nFOO R1", 1},
        {"  HALT\n  .end junk\n\n; comment\n  ADDI R1, 99", 2},
        {"X: HALT\nX: .END\nY: HALT\nFOO", 2},  // a duplicate label before .END
        {"L: .END ; done\n@A: .LOCAL", 1},
        {".ASCII \".END\"\nHALT", 2},
        {"; .END\nHALT", 2},
        {".LOCAL\n.ENDLOCAL\nHALT", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QStringList lines = SourceLines(c.source);
        const SourceAnalysis analysis = Analyse(c.source);
        ASSERT_EQ(analysis.Lines.size(), std::size_t(lines.size()));
        EXPECT_FALSE(TokensOfLine(analysis, lines, c.lastRead).empty());
        for (int line = c.lastRead + 1; line <= lines.size(); ++line) {
            EXPECT_EQ(TokensOfLine(analysis, lines, line), Seen{}) << "line " << line;
            EXPECT_EQ(analysis.BlocksAt(line).LocalBlockCount, analysis.BlocksAt(c.lastRead + 1).LocalBlockCount);
        }
        for (const Diagnostic& diagnostic : analysis.Diagnostics)
            EXPECT_LE(diagnostic.Line, c.lastRead) << diagnostic.Text.toStdString();
    }
}

// The sign stands before the base prefix: "-$10" is -(1 * 16) = -16. $FFFF is the largest
// hexadecimal value accepted here, and $10000, one more, is malformed.
TEST(Tokens, NumbersInEveryNotationAndMalformedOnes)
{
    const struct {
        const char* operand;
        TokenKind kind;
        std::int32_t value;
    } cases[] = {
        {"12", Number, 12},
        {"-3", Number, -3},
        {"X1F", Number, 31},
        {"%101", Number, 5},
        {"&17", Number, 15},
        {"-$10", Number, -16},
        {"$FFFF", Number, 65535},
        {"0x1f", Number, 31},
        {"$10000", MalformedNumber, 0},
        {"$", MalformedNumber, 0},
        {"0X", MalformedNumber, 0},
        {"5X", MalformedNumber, 0},
        {"%102", MalformedNumber, 0},
        {"&8", MalformedNumber, 0},
        {"-", MalformedNumber, 0},
        {"9999999999999999999", MalformedNumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operand);
        // The directive in front makes the operand the second token, index 1.
        const QString line = QStringLiteral(".ORG ") + QString::fromUtf8(c.operand);
        const SourceAnalysis analysis = AnalyseSource({line}, {});
        // An assertion rather than an expectation, because the next lines index Tokens[1]. It ends
        // the whole test, so later rows are not run.
        ASSERT_EQ(analysis.Tokens.size(), 2u);
        EXPECT_EQ(analysis.Tokens[1].Kind, c.kind);
        // The 0 in the malformed rows is only a filler and is not compared.
        if (c.kind == Number) { EXPECT_EQ(analysis.Tokens[1].Value, c.value); }
    }
}

// A token the assembler could take for a number but finds as a label is a label.
TEST(Tokens, ALabelSpelledLikeARegisterMnemonicOrNumberIsALabelWhereAValueGoes)
{
    const char* source = "R1: MOVI R2, R1\nMOV: BR MOV\n5X: .DEFW 5X, SP\nSP: HALT";
    const QStringList lines = SourceLines(source);
    const SourceAnalysis analysis = Analyse(source);
    EXPECT_TRUE(analysis.Diagnostics.empty());
    EXPECT_EQ(TokensOfLine(analysis, lines, 1),
              (Seen{{"R1", Label}, {"MOVI", Mnemonic}, {"R2", Register}, {"R1", LabelReference}}));
    EXPECT_EQ(TokensOfLine(analysis, lines, 2), (Seen{{"MOV", Label}, {"BR", Mnemonic}, {"MOV", LabelReference}}));
    EXPECT_EQ(TokensOfLine(analysis, lines, 3),
              (Seen{{"5X", Label}, {".DEFW", Directive}, {"5X", LabelReference}, {"SP", LabelReference}}));
}

// A string without a closing quote runs to the end of the line, semicolon included, and an empty
// string still gives a token made of its two quotes.
TEST(Tokens, StringsKeepTheirSemicolonsAndQuotesOutOfTheComment)
{
    const struct {
        const char* source;
        Seen expected;
    } cases[] = {
        {"T: .ASCII \"a;b\" ; say \"hi\"",
         {{"T", Label}, {".ASCII", Directive}, {"\"a;b\"", String}, {"; say \"hi\"", Comment}}},
        {".ASSHO \"open;", {{".ASSHO", Directive}, {"\"open;", String}}},
        {".ASCII \"\"", {{".ASCII", Directive}, {"\"\"", String}}},
        {"MOVI R1, 5 ; \"quoted\" r2",
         {{"MOVI", Mnemonic}, {"R1", Register}, {"5", Number}, {"; \"quoted\" r2", Comment}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(TokensOfLastLine(c.source), c.expected);
    }
}

// Pass 2 keeps the case after the first double quote: there r1 is no register and 0x1f
// no number, and the assembler reports the line.
TEST(Tokens, AfterADoubleQuoteLowerCaseIsNoLongerRegisterOrNumber)
{
    const char* source = "A\"b: movi r1, 0xf\nB\"c: MOVI R1, 0XF\nC\"d: BR 0xf";
    const QStringList lines = SourceLines(source);
    const SourceAnalysis analysis = Analyse(source);
    EXPECT_EQ(TokensOfLine(analysis, lines, 1), (Seen{{"A\"b", Label}, {"movi", Mnemonic}, {"0xf", MalformedNumber}}));
    EXPECT_EQ(TokensOfLine(analysis, lines, 2),
              (Seen{{"B\"c", Label}, {"MOVI", Mnemonic}, {"R1", Register}, {"0XF", Number}}));
    EXPECT_EQ(TokensOfLine(analysis, lines, 3), (Seen{{"C\"d", Label}, {"BR", Mnemonic}, {"0xf", MalformedNumber}}));
    EXPECT_EQ(AssembleText(source).Errors(),
              (std::vector<std::pair<int, int>>{{1, RegisterExpected}, {3, InvalidValue}}));
}
