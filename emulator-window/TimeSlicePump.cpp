// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/TimeSlicePump.h"

#include "emulator/ClockSchedule.h"

#include <QCoreApplication>

#include <algorithm>

using namespace q5;

namespace {

constexpr std::uint64_t SmallestBudget = 16;
constexpr std::uint64_t LargestBudget = std::uint64_t{1} << 28;

}  // namespace

TimeSlicePump::TimeSlicePump() { m_clock.start(); }

std::uint64_t TimeSlicePump::InstructionsBeforeEvents()
{
    m_sliceStart = m_clock.nsecsElapsed();
    m_given = m_budget;
    if (m_clockSchedule && m_clockSchedule->Running()) {
        const std::int64_t untilTick = m_clockSchedule->NanosecondsUntilDue();
        if (untilTick < SliceNanoseconds)
            m_given = std::max<std::uint64_t>(
                1,
                static_cast<std::uint64_t>(static_cast<double>(m_budget) * static_cast<double>(untilTick) /
                                           static_cast<double>(SliceNanoseconds)));
    }
    return m_given;
}

void TimeSlicePump::ProcessEvents()
{
    // Scale the next batch by how long a whole round took: the instructions and what Qt
    // did with their effects last time (a printing program's terminal lines, repaints).
    // Counting only the instructions would let a program that prints in a loop pile up
    // so much text per round that Stop waits seconds for the terminal. A batch cut short
    // by a stop is never measured, since the run does not come here then; one cut short
    // by the clock bears its share of the events' cost.
    const std::int64_t start = m_clock.nsecsElapsed();
    const double share = static_cast<double>(m_given) / static_cast<double>(m_budget);
    const double round =
        std::max(static_cast<double>(start - m_sliceStart) + share * static_cast<double>(m_lastEventsNanoseconds), 1.0);
    const double fullSlice = static_cast<double>(m_given) * static_cast<double>(SliceNanoseconds) / round;
    const auto budget = static_cast<double>(m_budget);
    m_budget = std::clamp(static_cast<std::uint64_t>(std::clamp(fullSlice, 0.25 * budget, 4.0 * budget)),
                          SmallestBudget, LargestBudget);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_clockSchedule) m_clockSchedule->TickIfDue();
    m_lastEventsNanoseconds = m_clock.nsecsElapsed() - start;
}
