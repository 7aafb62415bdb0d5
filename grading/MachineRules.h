// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/RegisterRows.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace q5 {

// What a test file names, in the core's rules: registers by the register grid's rows
// (emulator/RegisterRows.h), typed characters by the terminal's keys (emulator/TerminalKeys.h).

// The row of a register as the grid names it: R0..R15, PC, IR, EPC, SP.
std::optional<int> RegisterRowOf(const QString& name);

// The key a character of a case's input types, as q5 run --input types it: a line feed is
// the Enter key; a character above U+00FF has none.
std::optional<std::uint8_t> TypedKeyCode(char32_t character);

}  // namespace q5
