// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"
#include "timeline/Timeline.h"

#include <cstdint>

namespace q5 {

// The event pump of a recorded run: it wraps the run's own pump and cuts its batches where
// the timeline has work (a snapshot due, a recorded event to replay) or turns the journal
// on, so that the wrapped pump still sees the batches it asked for.
class RecordingPump : public EventPump {
public:
    RecordingPump(Machine& machine, Timeline& timeline, EventPump& inner);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;

private:
    Machine& m_machine;
    Timeline& m_timeline;
    EventPump& m_inner;
    std::uint64_t m_innerLeft = 0;  // of the batch the wrapped pump granted
    std::uint64_t m_batchStart = 0;
    std::uint64_t m_settled = 0;  // Executed after the last ProcessEvents
};

}  // namespace q5
