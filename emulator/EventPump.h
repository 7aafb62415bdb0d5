// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace q5 {

// What a run does between two instructions. The workbench lets Qt handle pending events,
// q5 run delivers its scripted input and clock ticks, tests script it. A run executes
// InstructionsBeforeEvents() instructions (fewer if the machine stops), then calls
// ProcessEvents() unless the machine has stopped, and asks again. Handlers may change
// any machine state; the instruction in progress always completes first.
struct EventPump {
    virtual ~EventPump() = default;
    virtual std::uint64_t InstructionsBeforeEvents() { return 1; }
    virtual void ProcessEvents() {}
};

}  // namespace q5
