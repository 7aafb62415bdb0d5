// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Compares two texts and, when they differ, names the first line that does and the sizes.
// GoogleTest's own message for two unequal strings prints both whole and a diff that
// takes time and memory quadratic in their length: a run that prints without end under a
// fault would print megabytes or be killed. EXPECT_SAME_TEXT keeps that diff for short texts.
inline testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected) return testing::AssertionSuccess();
    const auto [inActual, inExpected] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(inActual - actual.begin());
    const std::size_t lineStart = at == 0 ? 0 : expected.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    const auto lineOf = [lineStart](const std::string& text) {
        if (lineStart >= text.size()) return std::string("<end of text>");
        const std::string line = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
        return '"' + (line.size() > 200 ? line.substr(0, 200) + "..." : line) + '"';
    };
    const auto line = std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n') + 1;
    return testing::AssertionFailure() << "line " << line << " is " << lineOf(actual) << ", expected "
                                       << lineOf(expected) << " (" << actual.size() << " bytes, expected "
                                       << expected.size() << ")";
}

// Texts up to this size are compared by EXPECT_EQ, whose diff reads best.
constexpr std::size_t ShortText = 4096;

#define EXPECT_SAME_TEXT(actual, expected)                                                                             \
    do {                                                                                                               \
        if ((actual).size() <= ShortText && (expected).size() <= ShortText)                                            \
            EXPECT_EQ(actual, expected);                                                                               \
        else                                                                                                           \
            EXPECT_TRUE(SameText(actual, expected));                                                                   \
    } while (false)
