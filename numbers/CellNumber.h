// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace q5 {

// Reads the text of a grid cell as a number. A leading "0x" or "0X" means hexadecimal,
// blanks anywhere are dropped; the rest is read like the options dialog's numbers (sign,
// "$", "x", "%" or "&", digits). Nothing else is a number.
std::optional<std::int32_t> ReadCellNumber(const QString& text);

// The word a commit stores: the low 16 bits of the number, or current for an empty text.
// No value for a text that is no number; the caller then tells the user and keeps current.
std::optional<Word> CommittedWord(const QString& text, Word current);

}  // namespace q5
