// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

namespace q5 {

// Byte addresses below RamStart are ROM, the rest RAM: the emulator refuses program
// stores below it, and the assembler splits its image files there.
constexpr Word RamStart = 0x8000;

}  // namespace q5
