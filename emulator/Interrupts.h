// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

namespace q5 {

// One interrupt level. A request (the Interrupt button, the clock, a terminal key, TRAP)
// is remembered in PendingInterrupt and taken at the end of the instruction during which
// it arrived.

// Saves PC in EPC and enters the handler: IsrAddress itself, or with the "Trap ?" option
// word n of the vector table at IsrAddress.
void TakeInterrupt(Machine& machine);

// The instructions of this mechanism.
void ExecuteTrap(Machine& machine, Word ir);  // TRAP n; invalid without "Trap ?"
void ReturnFromInterrupt(Machine& machine);   // RFI
void ExchangeEpc(Machine& machine);           // EEPC: EPC and R2 swap

// The interrupt enable is the Interrupt button's enabled state. The button and the
// terminal can request only while it is on; every request turns it off, RFI turns it on.
bool InterruptEnabled(const Machine& machine);
void SetInterruptEnabled(Machine& machine, bool on);

// The three hardware sources, as their window handlers run them between two instructions.
// The button and the terminal key return false (and do nothing) while the enable is off;
// the clock does not look at it.
bool InterruptButtonRequest(Machine& machine);
void ClockTickRequest(Machine& machine);
bool TerminalKeyRequest(Machine& machine, std::uint8_t code);

}  // namespace q5
