// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace q5 {

// A machine word: registers, memory cells, instruction words and byte addresses.
using Word = std::uint16_t;

}  // namespace q5
