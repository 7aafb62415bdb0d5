// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/AddressSpace.h"
#include "isa/Word.h"

#include <cstdint>

namespace q5 {

// Byte addresses of the memory-mapped devices and the MMU window.
constexpr Word TerminalPort = 0x7000;    // two-step character handshake
constexpr Word DisplayPort = 0x7002;     // seven-segment display
constexpr Word KeyData = 0x7004;         // code of the last key typed into the terminal
constexpr Word InterruptCause = 0x700A;  // 1 button, 2 clock, 3 terminal key
constexpr Word MmuWindowFirst = 0x7010;  // MMU registers 0..15, one word each
constexpr Word MmuWindowLast = 0x702F;

// The values the interrupt sources store at InterruptCause.
constexpr Word CauseButton = 1;
constexpr Word CauseClock = 2;
constexpr Word CauseTerminalKey = 3;

// Sentinels of the run state.
constexpr Word NoLine = 0xFFFF;            // AddressLines: no word was loaded there
constexpr Word NoStepOverTarget = 0xFFFF;  // StepOverTarget: no step-over run
constexpr int NoInterrupt = -1;            // PendingInterrupt: nothing pending
constexpr std::int32_t NoEditorLine = -1;  // BreakpointLine, ShownLine: none
constexpr std::int32_t NoMark = -1;        // read and write marks: none

constexpr int MmuRegisterCount = 16;
constexpr Word DefaultMmuPage7 = 0x7000;  // page 7 maps to itself after a reset, the rest to 0

// The word index of a byte address. Only the 32768 addressable words are stored: the ROM
// half takes indexes 0x0000..0x3FFF, the RAM half 0x4000..0x7FFF, and an odd address
// selects the word below it. One shift, since every instruction fetch computes it.
constexpr int MemoryWords = 0x8000;
constexpr std::uint32_t MemoryIndex(Word address) { return address >> 1u; }

// Logical page n is translated by MMU register n; its low 12 bits are ignored.
constexpr Word MmuTranslateWith(Word mmuRegister, Word address)
{
    return static_cast<Word>((mmuRegister & 0xF000u) | (address & 0x0FFFu));
}

constexpr bool InMmuWindow(Word address) { return address >= MmuWindowFirst && address <= MmuWindowLast; }

}  // namespace q5
