#pragma once

#include "emulator/JournalRecords.h"
#include "emulator/Machine.h"

namespace q5 {

// Rewrites the carry label when its text changes, or once after each opening.
void ShowCarry(Machine& machine);

// Every instruction with a carry result assigns it and shows it.
inline void SetCarry(Machine& machine, bool carry)
{
    if (carry != machine.Carry) RecordCarry(machine);
    machine.Carry = carry;
    if (carry != machine.LastShownCarry || machine.ForceCarryRefresh) [[unlikely]] ShowCarry(machine);
}

// A click on the carry label; a hand edit.
void InvertCarry(Machine& machine);

}  // namespace q5
