// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace q5 {

struct Machine;

// What a run without a window meets between two instructions: the key codes typed into
// the terminal, a clock tick every ClockEvery instructions, and the end after Limit.
struct ScriptedEvents {
    std::vector<std::uint8_t> Input;
    std::optional<std::uint64_t> ClockEvery;
    std::uint64_t Limit = 0;
};

// Delivers scripted events between two instructions: ends the run at the limit, posts the
// clock ticks and types the input, one code per interrupt, while the interrupt enable is
// on. MostPerCall bounds the instructions between two calls for a pump that has more to do.
class ScriptedEventPump : public EventPump {
public:
    static constexpr std::uint64_t Unbounded = std::numeric_limits<std::uint64_t>::max();

    ScriptedEventPump(Machine& machine, ScriptedEvents events, std::uint64_t mostPerCall = Unbounded);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    bool LimitReached() const { return m_limitReached; }

private:
    Machine& m_machine;
    const ScriptedEvents m_events;
    const std::uint64_t m_mostPerCall;
    std::size_t m_nextInput = 0;   // into the input codes
    std::uint64_t m_executed = 0;  // instructions of this run so far
    std::uint64_t m_sinceTick = 0;
    std::uint64_t m_budget = 0;  // instructions granted before the current call
    bool m_limitReached = false;
};

}  // namespace q5
