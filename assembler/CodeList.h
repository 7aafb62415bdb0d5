// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <cstdint>
#include <vector>

namespace q5 {

// One entry of the code image: either an origin (the byte address at which the following
// words go) or a word of code or data. The listing and image files write Value as Hex4.
struct CodeItem {
    Word Value = 0;
    bool IsOrigin = false;
    Word Line = 0;  // low 16 bits of the source line that produced the item
};

// The code image in the order pass 2 appended it. It always starts with the origin 0000;
// each word lies 2 bytes after the one before it, counted from the latest origin.
using CodeList = std::vector<CodeItem>;

// What one assembly may place, in words: 16 times the address space. Going back with .ORG
// is allowed, so without a bound a short source of .ORG 0 / .DEFS 32767 lines could grow
// the code list until memory runs out; a real program places each address about once.
constexpr std::int64_t MaxPlacedWords = std::int64_t{16} * 0x10000;

}  // namespace q5
