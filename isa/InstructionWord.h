// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <cstdint>

namespace q5 {

// The fields of an instruction word, the one place that knows where they lie:
//
//   15-12 group    major opcode
//   11-8  sub      operation in groups 0 to 3; word offset of LDW and STW
//    7-4  second   register s, base register, 4-bit immediate, print operation
//    3-0  first    register d, the single register, the trap number
//   11-0  offset12 branch distance in bytes, two's complement
//
// The emulator reads them once per instruction, so every accessor is constexpr and inline.

constexpr unsigned FieldMax = 15;            // largest value of sub, second and first
constexpr std::int64_t Offset12Min = -2048;  // branch distances offset12 can hold
constexpr std::int64_t Offset12Max = 2047;

constexpr unsigned GroupOf(Word word) { return word >> 12u; }
constexpr unsigned SubOf(Word word) { return (word >> 8u) & 15u; }
constexpr unsigned SecondOf(Word word) { return (word >> 4u) & 15u; }
constexpr unsigned FirstOf(Word word) { return word & 15u; }

// Group and sub together: what the decoder dispatches on.
constexpr unsigned OpcodeOf(Word word) { return word >> 8u; }

// offset12 as a signed number of bytes, returned as the word that adds it modulo 0x10000.
constexpr Word BranchDisplacement(Word word)
{
    return static_cast<Word>(static_cast<std::int16_t>(static_cast<Word>(word << 4u)) >> 4);
}

// The builders put a field into a base code, whose operand fields are 0; a value wider
// than its field keeps only its low bits. They add rather than OR, so that a base code with
// a stray bit in an operand field changes every word built from it instead of hiding behind
// an operand that has the same bit set.
constexpr Word WithSub(Word word, unsigned sub) { return static_cast<Word>(word + ((sub & 15u) << 8u)); }
constexpr Word WithSecond(Word word, unsigned second) { return static_cast<Word>(word + ((second & 15u) << 4u)); }
constexpr Word WithFirst(Word word, unsigned first) { return static_cast<Word>(word + (first & 15u)); }
constexpr Word WithOffset12(Word word, std::int64_t difference)
{
    return static_cast<Word>(word + (static_cast<std::uint64_t>(difference) & 0x0FFFu));
}

}  // namespace q5
