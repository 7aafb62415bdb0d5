// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/IntegerText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace q5;

namespace {

// Checks ReadInteger from both sides: this table holds texts it must read, with their values at
// the edges of the range, and the second one texts for which it must give no value.
TEST(ReadInteger, ReadsEveryNotationUpToItsBounds)
{
    // A minus applies to the 32-bit value already read: $FFFFFFFF is -1, so -$FFFFFFFF is 1.
    const struct {
        const char16_t* text;
        std::int32_t value;
    } cases[] = {
        {u"0", 0},
        {u"42", 42},
        {u"  \t42", 42},  // leading blanks and tabs
        {u"+7", 7},
        {u"-3", -3},
        {u"$1F", 0x1F},
        {u"$ff", 0xFF},
        {u"0x1F", 0x1F},
        {u"0X1f", 0x1F},
        {u"x10", 0x10},
        {u"X10", 0x10},
        {u"%101", 5},
        {u"&17", 15},
        {u"-$10", -16},
        {u"-0x10", -16},
        {u"007", 7},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"$7FFFFFFF", INT_MAX},
        {u"$80000000", INT_MIN},  // the other bases use all 32 bits
        {u"$FFFFFFFF", -1},
        {u"-$FFFFFFFF", 1},
        {u"%11111111111111111111111111111111", -1},
        {u"&37777777777", -1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ReadInteger(text), c.value);
    }
}

TEST(ReadInteger, RefusesEverythingElse)
{
    // Blanks are allowed in front but not behind or between. $100000000 and &40000000000 are both
    // 2^32, the first value that needs 33 bits. The digits of other scripts are digits to Unicode
    // too, so a test for digits in general would let them in.
    const char16_t* const cases[] = {
        u"",
        u" ",
        u"-",
        u"+",
        u"$",
        u"0x",
        u"x",
        u"%",
        u"&",
        u"--1",
        u"+-1",
        u"42 ",  // a trailing blank
        u"4 2",
        u"12a",
        u"$G",
        u"%2",
        u"&8",
        u"0b101",
        u"1e3",
        u"2147483648",  // decimal must fit a signed 32-bit number
        u"-2147483649",
        u"$100000000",  // the other bases 32 bits
        u"%111111111111111111111111111111111",
        u"&40000000000",
        u"99999999999999999999",
        u"\u0663",  // a digit of another script
        u"\uFF11",  // a full-width digit
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        // Compared with std::nullopt, so a refusal cannot pass for a 0 that was read.
        EXPECT_EQ(ReadInteger(QString::fromUtf16(text)), std::nullopt);
    }
}

}  // namespace
