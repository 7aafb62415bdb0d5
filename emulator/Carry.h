// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

namespace q5 {

// Rewrites the carry label when its text changes, or once after each opening.
void ShowCarry(Machine& machine);

// Every instruction with a carry result assigns it and shows it; the instruction has
// recorded the old carry in the journal.
// journal is the machine's, a journaled run's UndoJournal::Writer or NoJournal.
template <typename Journal> [[gnu::always_inline]] inline void SetCarry(Machine& machine, bool carry, Journal& journal)
{
    machine.Carry = carry;
    if (carry != machine.LastShownCarry || machine.ForceCarryRefresh) [[unlikely]]
        journal.OutOfLine([&] { ShowCarry(machine); });
}

inline void SetCarry(Machine& machine, bool carry) { SetCarry(machine, carry, machine.Journal); }

// A click on the carry label; a hand edit.
void InvertCarry(Machine& machine);

}  // namespace q5
