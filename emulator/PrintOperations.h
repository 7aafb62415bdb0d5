// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

namespace q5 {

// Group 0: .PRDEZ, .PRHEX, .PRSTR and .PRNEWLINE print to the current terminal line.
// Every other group-0 word is an invalid instruction.
void ExecutePrintOperation(Machine& machine, Word ir);

// .PRSTR stops after this many words even without a zero word: once around the
// address space.
constexpr int MaxStringWords = 0x8000;

}  // namespace q5
