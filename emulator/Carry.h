#pragma once

#include "emulator/Machine.h"

namespace q5 {

// Rewrites the carry label when its text changes, or once after each opening.
void ShowCarry(Machine& machine);

// Every instruction with a carry result assigns it and shows it; the instruction has
// recorded the old carry in the journal.
inline void SetCarry(Machine& machine, bool carry)
{
    machine.Carry = carry;
    if (carry != machine.LastShownCarry || machine.ForceCarryRefresh) [[unlikely]]
        ShowCarry(machine);
}

// A click on the carry label; a hand edit.
void InvertCarry(Machine& machine);

}  // namespace q5
