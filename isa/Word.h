#pragma once

#include <cstdint>

// A machine word: registers, memory cells, instruction words and byte addresses.
using Word = std::uint16_t;
