// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace q5 {

// The terminal's keyboard types one byte per key, the program reads it at KeyData.
constexpr std::uint8_t EnterKeyCode = 13;

// The key code of a typed character: U+0000..U+00FF are the keys of their own code (Latin-1),
// a character above has no key. The window drops such a character, q5 run --input refuses
// it; neither may send a low byte that would pass for another character.
constexpr std::optional<std::uint8_t> KeyCodeOf(char32_t character)
{
    constexpr char32_t LastKeyCharacter = 0xFF;
    if (character > LastKeyCharacter) return std::nullopt;
    return static_cast<std::uint8_t>(character);
}

}  // namespace q5
