// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/CellNumber.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

// What a cell's text means. An empty std::optional: "Ungültige Zahl".
TEST(ReadCellNumber, ZeroXOnlyInFrontBlanksAnywhereTheRestAsTheOptionsRead)
{
    // The 0x counts only as the very first characters: "0x 12" reads as 0x12, but " 0x12" and
    // "-0x1" are refused, while "-$10" is fine. Hexadecimal may fill all 32 bits, so $FFFFFFFF is
    // -1, whereas decimal 2147483648 is over the signed range.
    const struct {
        const char16_t* text;
        std::optional<std::int32_t> value;
        // clang-format off
    } cases[] = {
        {u"12", 12},
        {u"$12", 0x12},
        {u"0x12", 0x12},
        {u"0X1f", 0x1F},
        {u"x1F", 0x1F},
        {u"X1F", 0x1F},
        {u"%101", 5},
        {u"&17", 15},
        {u"-1", -1},
        {u"+5", 5},
        {u"-$10", -16},
        {u"1 2", 12},
        {u"12    ", 12},
        {u"0x 12", 0x12},
        {u"0x-1", {}},
        {u"-0x1", {}},
        {u"+0x1", {}},
        {u" 0x12", {}},
        {u"0 x12", {}},
        {u"0x", {}},
        {u"$", {}},
        {u"x", {}},
        {u"-", {}},
        {u"", {}},
        {u"      ", {}},
        {u"XXXX", {}},
        {u"12G", {}},
        {u"0x0x1", {}},
        {u"$FFFFFFFF", -1},
        {u"2147483648", {}},
        {u"-2147483648", INT32_MIN},
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The quotes make blanks and the empty text visible in a failure.
        SCOPED_TRACE("\"" + text.toStdString() + "\"");
        EXPECT_EQ(ReadCellNumber(text), c.value);
    }
}

// A commit stores the low 16 bits; an empty text keeps the word, no number is refused.
TEST(CommittedWord, StoresTheLow16BitsOrKeepsTheWord)
{
    // 99999 is 0x1869F and is stored as 0x869F. A single blank is not an empty text: it is refused
    // and does not keep the word.
    const struct {
        const char16_t* text;
        std::optional<Word> stored;
        // clang-format off
    } cases[] = {
        {u"", 0xABCD},       {u"0", 0x0000},      {u"-1", 0xFFFF}, {u"99999", 0x869F}, {u"$12345", 0x2345},
        {u"0xFFFF", 0xFFFF}, {u"-32768", 0x8000}, {u"x", {}},      {u" ", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE("\"" + text.toStdString() + "\"");
        // The word held before is 0xABCD, which no other case yields, so a kept word cannot be
        // mistaken for a stored one.
        EXPECT_EQ(CommittedWord(text, 0xABCD), c.stored);
    }
}

}  // namespace
