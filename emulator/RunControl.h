// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

namespace q5 {

// How the machine is driven. Runs execute instructions until something stops the machine
// and let the event pump work between two instructions.

void Step(Machine& machine);      // one instruction; the editor follows the PC
void Run(Machine& machine);       // Go
void StepOver(Machine& machine);  // a JSR runs to its return address; anything else steps
void Stop(Machine& machine);      // the "Stop" button

// Marks the source line of an address in the editor, except on the breakpoint line,
// which keeps its own colour.
void ShowLine(Machine& machine, Word address);

// Whether the PC stands on a breakpoint line, the clicked one or a further one; a run
// forward and the way back stop there alike. AddressLines holds NoLine (65535) and
// BreakpointLine -1 for "none"; compared as numbers they never match. Inline: the run loop
// asks it after each instruction while any breakpoint line is set.
inline bool OnBreakpointLine(const Machine& machine)
{
    const Word line = machine.AddressLines[machine.PC];
    return static_cast<std::int32_t>(line) == machine.BreakpointLine || machine.ExtraBreakpoints.StopsOn(line);
}

// Every way a run ends: the machine stops and the grids become editable.
void StopMachine(Machine& machine, StopCause cause);

// After an instruction: the PC row (and the IR row with Animation); a single step also
// marks the source line of the new PC.
void RefreshAfterStep(Machine& machine, bool followSource);

}  // namespace q5
