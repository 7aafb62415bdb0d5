// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <cstdint>

namespace q5 {

// The options shared by the assembler and the emulator. This record is the one place the
// flags live: the options dialog shows and changes it, and every reader asks it at the
// moment of use, so a change acts at once, even in the middle of an emulator run.
struct OptionSet {
    bool ROMRAM_opt = false;            // write the .rom and .ram images after an error-free assembly
    bool dolopt = false;                // emulator numbers as $1234 instead of 0x1234
    bool List_opt = false;              // write the .lst listing
    bool Trap_opt = false;              // TRAP exists; interrupts enter through a vector table
    bool Altb = false;                  // write the .cod code file
    bool simuram = false;               // write democom.ram
    bool ByteOffset = true;             // LDW/STW offsets written as byte distances 0..31
    bool MMUopt = false;                // translate addresses through the MMU registers
    bool StepBox = true;                // count the instructions of a Go run
    bool InterOPT = false;              // clock and Interrupt buttons enabled on opening
    Word IsrAddress = 256;              // interrupt service routine, or its vector table
    std::int32_t ClockInterval = 1000;  // clock period in milliseconds
    // The checks that point out mistakes while a program runs (checks/), each on its own.
    bool CheckUnwrittenRegister = true;  // a register read before any write
    bool CheckUnwrittenRam = true;       // a RAM word read before any write
    bool CheckInterruptHandler = true;   // a handler changes what the interrupted program reads
    bool CheckReturn = true;             // JMP R15 to another address than its call's, or SP moved
    bool CheckCodeWords = true;          // running outside the program or self-written code
    bool CheckStack = true;              // a PUSH outside RAM or into the program
    bool CheckWaitLoop = true;           // a loop that cannot end, or waits for keys that never come
};

}  // namespace q5
