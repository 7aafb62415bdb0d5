#include "emulator/Carry.h"

namespace q5 {

void ShowCarry(Machine& machine)
{
    if (machine.Carry == machine.LastShownCarry && !machine.ForceCarryRefresh) return;
    machine.ForceCarryRefresh = false;
    machine.LastShownCarry = machine.Carry;
    machine.View->ShowCarry();
}

void InvertCarry(Machine& machine)
{
    machine.Carry = !machine.Carry;
    ShowCarry(machine);
}

}  // namespace q5
