// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"

#include <QElapsedTimer>

#include <cstdint>

class ClockSchedule;

// The workbench's event pump: a run executes instructions for a slice of a few
// milliseconds, then Qt handles whatever is pending (Stop, Interrupt, the clock, keys,
// repaints). The number of instructions per slice follows the measured cost of a round,
// so a slow instruction mix (animated grids, a printing program) still yields as often.
// While the clock runs, a slice also ends when its next tick is due, so an interval
// shorter than a slice keeps its rate.
class TimeSlicePump : public q5::EventPump {
public:
    static constexpr std::int64_t SliceNanoseconds = 4'000'000;

    TimeSlicePump();
    void FollowClock(ClockSchedule* clock) { m_clockSchedule = clock; }
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;

private:
    QElapsedTimer m_clock;
    ClockSchedule* m_clockSchedule = nullptr;
    std::int64_t m_sliceStart = 0;
    std::int64_t m_lastEventsNanoseconds = 0;  // the last pass through Qt's events
    std::uint64_t m_budget = 1024;             // instructions of a whole slice
    std::uint64_t m_given = 1024;              // of the slice in progress, fewer when cut short
};
