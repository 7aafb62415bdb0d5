// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"

#include <cstdint>

namespace q5 {

struct Machine;

// Two pumps in one run: the first (the window's time slices) and a follower (a test case's
// input and clock). A batch ends where either wants to look, and each sees exactly the
// batches it asked for. Without a follower it is the first alone.
class PumpChain : public EventPump {
public:
    PumpChain(Machine& machine, EventPump& first) : m_machine(machine), m_first(first) {}
    void Follow(EventPump* follower);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;

private:
    Machine& m_machine;
    EventPump& m_first;
    EventPump* m_follower = nullptr;
    std::uint64_t m_firstLeft = 0;  // of the batch each granted
    std::uint64_t m_followerLeft = 0;
    std::uint64_t m_batchStart = 0;
    std::uint64_t m_settled = 0;  // Executed after the last ProcessEvents
};

}  // namespace q5
