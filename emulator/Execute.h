// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

#include <cstdint>

namespace q5 {

// Executes the instruction at PC, takes a pending interrupt, makes the stop tests and
// refreshes the PC row. followSource marks the new PC's source line (single steps).
void ExecuteOne(Machine& machine, bool followSource);

// ExecuteOne with the watchpoints: what the instruction will touch is worked out before it
// runs, from the state it starts in, and the machine stops after it. Step chooses it while
// a watch exists; ExecuteOne itself never looks at them.
void ExecuteWatched(Machine& machine, bool followSource);

// ExecuteOne or ExecuteWatched, with the observer, if one is set, shown the instruction first.
void ExecuteObserved(Machine& machine, bool followSource);

// The inner loop of Go and step-over runs: up to budget instructions while the machine
// runs, each as ExecuteOne(false). countInstructions adds each to InstructionCount.
// Returns how many were executed.
std::uint64_t ExecuteWhileRunning(Machine& machine, std::uint64_t budget, bool countInstructions);

}  // namespace q5
