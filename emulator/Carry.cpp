// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Carry.h"

#include "emulator/BackStep.h"
#include "emulator/JournalRecords.h"

namespace q5 {

void ShowCarry(Machine& machine)
{
    if (machine.Carry == machine.LastShownCarry && !machine.ForceCarryRefresh) return;
    RecordCarryLabel(machine);
    machine.ForceCarryRefresh = false;
    machine.LastShownCarry = machine.Carry;
    machine.View->ShowCarry();
}

void InvertCarry(Machine& machine)
{
    machine.Carry = !machine.Carry;
    ShowCarry(machine);
    ForgetJournal(machine);  // after ShowCarry, whose label record would otherwise stay behind
}

}  // namespace q5
