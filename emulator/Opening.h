// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "emulator/Machine.h"

namespace q5 {

// What the emulator window does to the machine when it is created, opened and closed, and
// the machine side of its buttons. q5 run opens the machine the same way.

// Window creation: the display, the terminal handshake, the marks and the MMU start afresh.
void CreationFill(Machine& machine);

// Stores the code image through PutMem, recording the source line of every loaded word.
// Expects LoadingImage set, so that the ROM half may be written.
void LoadProgramImage(Machine& machine, const CodeList& code);

// Each opening: resets the run state, loads the image, marks the line of address 0.
// Registers, memory outside the image and the terminal keep what the last use left.
void OpenEmulator(Machine& machine, const CodeList& code);

// Closing the window stops a run after its current instruction.
void CloseEmulator(Machine& machine);

// The machine side of the window's buttons and cell edits. Each is a hand edit: the
// journal of executed instructions starts anew (BackStep.h).

// "PC = 0": the program restarts at 0; nothing else is reset.
void ResetProgramCounter(Machine& machine);

// "Clear RAM": the words 0x8000..ClearRamLast. "Clear MMU": the reset values.
constexpr Word ClearRamLast = 0xA020;
void ClearRam(Machine& machine);
void ClearMmu(Machine& machine);

// "Clear Disp": the terminal empties.
void ClearTerminal(Machine& machine);

}  // namespace q5
