// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"

#include <cstdint>

// Stops a Go run after a fixed number of instructions, the way q5 run ends at --max-steps:
// one pump call per large batch.
struct StopAfter : q5::EventPump {
    q5::Machine& Target;
    std::uint64_t Budget;
    StopAfter(q5::Machine& machine, std::uint64_t budget) : Target(machine), Budget(budget) {}
    std::uint64_t InstructionsBeforeEvents() override { return Budget; }
    void ProcessEvents() override { Stop(Target); }
};
