// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

namespace q5 {

struct OptionSet;

// Every number the emulator shows: "$" or "0x" by the "$-Style" option, read at each
// call, then four upper-case hexadecimal digits.
QString FormatWord(const OptionSet& options, Word value);

}  // namespace q5
