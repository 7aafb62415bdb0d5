#pragma once

#include "emulator/EventPump.h"

#include <QElapsedTimer>

#include <cstdint>

// The workbench's event pump: a run executes instructions for a slice of a few
// milliseconds, then Qt handles whatever is pending (Stop, Interrupt, the clock, keys,
// repaints). The number of instructions per slice follows the measured cost of a round,
// so a slow instruction mix (animated grids, a printing program) still yields as often.
class TimeSlicePump : public q5::EventPump {
public:
    static constexpr std::int64_t SliceNanoseconds = 4'000'000;

    TimeSlicePump();
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;

private:
    QElapsedTimer m_clock;
    std::int64_t m_sliceStart = 0;
    std::int64_t m_lastEventsNanoseconds = 0;  // the last pass through Qt's events
    std::uint64_t m_budget = 1024;
};
