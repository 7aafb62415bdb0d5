#include "emulator-window/TimeSlicePump.h"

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
    return m_budget;
}

void TimeSlicePump::ProcessEvents()
{
    // Scale the next batch by how long a whole round took: the instructions and what Qt
    // did with their effects last time (a printing program's terminal lines, repaints).
    // Counting only the instructions would let a program that prints in a loop pile up
    // so much text per round that Stop waits seconds for the terminal. A batch cut short
    // by a stop is never measured, since the run does not come here then.
    const std::int64_t start = m_clock.nsecsElapsed();
    const std::int64_t round = std::max<std::int64_t>(start - m_sliceStart + m_lastEventsNanoseconds, 1);
    const double scale = std::clamp(static_cast<double>(SliceNanoseconds) / static_cast<double>(round), 0.25, 4.0);
    m_budget =
        std::clamp(static_cast<std::uint64_t>(static_cast<double>(m_budget) * scale), SmallestBudget, LargestBudget);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_lastEventsNanoseconds = m_clock.nsecsElapsed() - start;
}
