// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <functional>

namespace q5 {

// What a disassembly depends on besides the word: the assembler's settings that change
// how a word is written, and the labels of addresses.
struct DisassemblyContext {
    bool ExtendedOps = false;  // group 1 only after .EXTOP
    bool ByteOffset = true;    // LDW/STW offsets written as byte distances
    bool Traps = false;        // TRAP only with the trap option
    bool Dollar = false;       // hexadecimal numbers as $1234 instead of 0x1234
    // The label of an address, or an empty string; may be empty itself.
    std::function<QString(Word)> Label;
};

// The instruction at address as the assembler would accept it back: assembled at the same
// address with the same settings it gives the same word. A word that no source line gives
// (an unused opcode, a stray bit in an unused field, a branch past the address space) is
// written as ".DEFW" with its value.
QString Disassemble(Word word, Word address, const DisassemblyContext& context);

}  // namespace q5
