// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <cstdint>

namespace q5 {

// The general registers (bit n for Rn) whose values the instruction ir uses: operands,
// address bases, printed values, a jump target. EEPC is left out: its documented use reads
// EPC through R2 whatever R2 held. Invalid instructions read nothing.
std::uint16_t RegistersReadBy(Word ir, bool extendedOps);

// Whether ir uses the carry (ADDC, SUBC, RLC, RRC, BT, BF), and whether it sets it (those
// with a carry out, the compares).
bool ReadsCarry(Word ir);
bool WritesCarry(Word ir);

}  // namespace q5
