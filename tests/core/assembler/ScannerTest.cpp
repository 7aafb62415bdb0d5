// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Scanner.h"
#include "assembler/SymbolTable.h"
#include "assembler/Values.h"
#include "isa/Mnemonics.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

// Checks the steps that turn a source line into tokens and tokens into meaning: LineScanner splits
// the line, then ParseValue, RegisterNumber and FindMnemonic interpret single tokens. Tokens
// upper-cases the whole line first and collects until the scanner returns an empty token, its sign
// for the end of the line. The lookups get their tokens directly, so they are tested apart from
// the scanner.
QStringList Tokens(const QString& line)
{
    LineScanner scanner(UpperCaseWholeLine(line));
    QStringList tokens;
    for (QString token = scanner.NextToken(); !token.isEmpty(); token = scanner.NextToken()) tokens << token;
    return tokens;
}

}  // namespace

TEST(NextToken, SplitsAtSeparatorsButNotAtMinusOrColonStart)
{
    // A plus is a token of its own but a minus joins its neighbours, so 5+3 is a sum of three
    // tokens while R1-2 stays one. The scanner does not drop comments: the semicolon comes out as
    // a token, and so does the text after it.
    const struct {
        const char* line;
        QStringList tokens;
    } cases[] = {
        {"MOV R1,R2", {"MOV", "R1", ",", "R2"}},
        {"  mov  r1 ,  r2 ", {"MOV", "R1", ",", "R2"}},
        {"LDW R1,-4(R2);x", {"LDW", "R1", ",", "-4", "(", "R2", ")", ";", "X"}},
        {".DEFW 5+3", {".DEFW", "5", "+", "3"}},
        {"R1-2", {"R1-2"}},
        {":A", {":A"}},
        {"A\"B C", {"A\"B", "C"}},  // the character after a quote always joins
        {"X\" \"Y", {"X\" \"Y"}},   // quote, blank, quote, Y: one token
        {"\t", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Tokens(QString::fromUtf8(c.line)), c.tokens);
    }
}

TEST(NextToken, LabelColonMustFollowDirectly)
{
    LineScanner label(QStringLiteral("LOOP: BR LOOP"));
    EXPECT_EQ(label.NextToken(), "LOOP");
    EXPECT_TRUE(label.AtColon());

    // The blank ends the token, so the scanner stands on the blank and not on the colon.
    LineScanner spaced(QStringLiteral("LOOP : BR LOOP"));
    EXPECT_EQ(spaced.NextToken(), "LOOP");
    EXPECT_FALSE(spaced.AtColon());
}

TEST(ScanLine, Pass2KeepsCaseAfterTheFirstQuote)
{
    EXPECT_EQ(UpperCaseWholeLine(QStringLiteral("x: .ascii \"Abc\"")), "X: .ASCII \"ABC\"");
    EXPECT_EQ(UpperCaseUpToFirstQuote(QStringLiteral("x: .ascii \"Abc\"")), "X: .ASCII \"Abc\"");
}

// Decimal numbers may span the signed 64-bit range and keep their low 32 bits, so 2147483648
// becomes INT32_MIN. The $ and 0X forms refuse $10000 and 0X12345, while a bare X takes up to 16
// hexadecimal digits. The prefix % means binary and & octal: &17 is 8 + 7 = 15. A sign goes before
// the prefix.
TEST(ParseValue, ReadsEveryNotationWithinItsLimits)
{
    SymbolTable symbols;
    symbols.Add({QStringLiteral("LOOP"), 18, 7, true, 0});
    symbols.Add({QStringLiteral("FIVE"), 5, 8, false, 0});
    // clang-format off
    const struct { const char* token; bool valid; std::int32_t value; } cases[] = {
        {"12", true, 12},       {"-3", true, -3},       {"+7", true, 7},
        {"X1F", true, 31},      {"%101", true, 5},      {"&17", true, 15},
        {"-$10", true, -16},    {"$FFFF", true, 65535}, {"$0", true, 0},
        {"0X1F", true, 31},     {"-0X10", true, -16},   {"0007", true, 7},
        {"$10000", false, 0},   {"$", false, 0},        {"0X", false, 0},
        {"0X12345", false, 0},  {"$G", false, 0},       {"5X", false, 0},
        {"-", false, 0},        {"X", false, 0},        {"%2", false, 0},
        {"&8", false, 0},       {"", false, 0},         {"5-3", false, 0},
        {"4294967296", true, 0},                 // low 32 bits of 2^32
        {"2147483648", true, INT32_MIN},
        {"9223372036854775807", true, -1},       // 2^63 - 1, low 32 bits all ones
        {"9223372036854775808", false, 0},       // beyond the decimal limit
        {"-9223372036854775808", true, 0},       // -2^63 is allowed
        {"XFFFFFFFFFFFFFFFF", true, -1},         // 2^64 - 1 in hexadecimal
        {"X10000000000000000", false, 0},
        {"LOOP", true, 18},     {"FIVE", true, 5},      {"NOPE", false, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const ParsedValue value = ParseValue(QString::fromUtf8(c.token), symbols, {});
        EXPECT_EQ(value.Valid, c.valid);
        // A refused token promises nothing about Value, so callers must look at Valid first.
        if (c.valid) { EXPECT_EQ(value.Value, c.value); }
    }
    // IsLabel comes from the symbol entry and tells an address from a constant of the same kind of
    // name.
    EXPECT_TRUE(ParseValue(QStringLiteral("LOOP"), symbols, {}).IsLabel);
    EXPECT_FALSE(ParseValue(QStringLiteral("FIVE"), symbols, {}).IsLabel);
}

TEST(Hex4, KeepsTheLow16BitsAsFourUpperCaseDigits)
{
    // Short values are filled with zeros and long ones lose their upper digits: 0x12345 gives
    // 2345. A negative value shows its two's complement.
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {{0, "0000"}, {0xABC, "0ABC"}, {0x12345, "2345"}, {-1, "FFFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Hex4(c.value), c.text);
    }
}

TEST(RegisterNumber, AcceptsOnlyTheExactNames)
{
    // SP gets 16, one past R15, which does not fit a four-bit register field. The function accepts
    // it in any case, so instructions without an SP form must refuse it themselves.
    const struct {
        const char* token;
        Word number;
    } cases[] = {{"R0", 0},           {"R9", 9},           {"R10", 10},       {"R15", 15},      {"SP", 16},
                 {"R16", NoRegister}, {"R05", NoRegister}, {"R", NoRegister}, {"", NoRegister}, {"R1X", NoRegister}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(RegisterNumber(QString::fromUtf8(c.token)), c.number);
    }
}

TEST(FindMnemonic, FindsPositionsAndNothingForTheEmptySlot)
{
    MnemonicTable table;
    // The lookups below need a filled table, so this comes first.
    InitMnemonicTable(table);
    // The plain numbers here and for HALT pin the positions in the table; a row inserted before
    // them makes this test fail.
    EXPECT_EQ(FindMnemonic(table, QStringLiteral("NOT")), 1);
    EXPECT_EQ(FindMnemonic(table, QStringLiteral("MOV")), MnemonicMOV);
    EXPECT_EQ(FindMnemonic(table, QStringLiteral("HALT")), 42);
    EXPECT_EQ(FindMnemonic(table, QStringLiteral(".EXTOP")), DirectiveEXTOP);
    EXPECT_EQ(FindMnemonic(table, QStringLiteral("mov")), MnemonicMOV);
    EXPECT_EQ(FindMnemonic(table, QStringLiteral(".eXtOp")), DirectiveEXTOP);
    // One code unit at a time, as the scanner upper-cases: dotless i becomes I, but sharp s
    // has no single upper-case unit and stays.
    EXPECT_EQ(FindMnemonic(table, QString::fromUtf8("mov\u0131")), FindMnemonic(table, QStringLiteral("MOVI")));
    // Full upper-casing would turn the sharp s into SS and make this .ASSHO.
    EXPECT_EQ(FindMnemonic(table, QString::fromUtf8(".a\u00DFho")), NoMnemonic);
    EXPECT_EQ(FindMnemonic(table, QString()), NoMnemonic);
    // The register number goes into the low digit of this base, so .PRHEX R5 becomes 0x0815.
    EXPECT_EQ(table.Slots[DirectivePRHEX].Base, 0x0810);
}
