#include "emulator/Carry.h"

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
