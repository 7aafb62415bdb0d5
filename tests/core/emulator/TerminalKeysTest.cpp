// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/TerminalKeys.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

// A character above U+00FF must have no key: its low byte would pass for another character.
TEST(KeyCodeOf, Latin1CharactersAreTheirOwnKeysAndNothingAbove)
{
    const struct {
        char32_t character;
        std::optional<std::uint8_t> code;
    } cases[] = {
        {U'\0', 0x00},   {U'a', 0x61},    {U'\r', 13},  {U'\u00E9', 0xE9},   {U'\u00FF', 0xFF}, {U'\u0100', {}},
        {U'\u0141', {}}, {U'\u20AC', {}}, {0xD83D, {}}, {U'\U0001F600', {}}, {0x110000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        EXPECT_EQ(KeyCodeOf(c.character), c.code);
    }
}

}  // namespace
