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

// Every way a run ends: the machine stops and the grids become editable.
void StopMachine(Machine& machine, StopCause cause);

// After an instruction: the PC row (and the IR row with Animation); a single step also
// marks the source line of the new PC.
void RefreshAfterStep(Machine& machine, bool followSource);

}  // namespace q5
