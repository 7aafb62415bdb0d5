#pragma once

#include "isa/Word.h"

#include <vector>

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
