#pragma once

#include "emulator/Machine.h"

#include <cstdint>

namespace q5 {

// Executes the instruction at PC, takes a pending interrupt, makes the stop tests and
// refreshes the PC row. followSource marks the new PC's source line (single steps).
void ExecuteOne(Machine& machine, bool followSource);

// The inner loop of Go and step-over runs: up to budget instructions while the machine
// runs, each as ExecuteOne(false). countInstructions adds each to InstructionCount.
// Returns how many were executed.
std::uint64_t ExecuteWhileRunning(Machine& machine, std::uint64_t budget, bool countInstructions);

}  // namespace q5
