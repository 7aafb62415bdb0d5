// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/MachineRules.h"

#include "emulator/TerminalKeys.h"

namespace q5 {

// Translates a test file's register names and typed characters into the emulator's rows and key
// codes; names must match exactly, so "r1" has no row.
std::optional<int> RegisterRowOf(const QString& name)
{
    for (int row = 0; row < RegisterRows; ++row)
        if (name == RegisterRowName(row)) return row;
    return std::nullopt;
}

std::optional<std::uint8_t> TypedKeyCode(char32_t character)
{
    if (character == U'\n') return EnterKeyCode;
    return KeyCodeOf(character);
}

}  // namespace q5
