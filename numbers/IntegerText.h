// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace q5 {

// Reads an integer the way the options dialog's edits are read: optional leading blanks,
// an optional sign, then decimal digits, or hexadecimal after "$", "0x" or "x", binary
// after "%", octal after "&". Decimal must fit a signed 32-bit number; the other bases may
// use all 32 bits (so "$FFFFFFFF" is -1). Anything else is no integer.
std::optional<std::int32_t> ReadInteger(const QString& text);

// The message shown when ReadInteger fails, quoting the text.
QString InvalidIntegerMessage(const QString& text);

}  // namespace q5
