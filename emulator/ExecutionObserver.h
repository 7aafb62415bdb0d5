// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace q5 {

struct Machine;

// Looks at each instruction just before it executes, from the state it starts in, and
// changes nothing: the checks of checks/ are one. While Machine::Observer is set, the run
// loop and Step take a copy of their own that calls it; without one they pay nothing.
struct ExecutionObserver {
    virtual ~ExecutionObserver() = default;
    virtual void BeforeInstruction(const Machine& machine) = 0;
};

}  // namespace q5
