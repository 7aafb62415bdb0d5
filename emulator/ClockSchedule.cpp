// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/ClockSchedule.h"

#include <algorithm>

namespace {

// A clock that fell this far behind (the machine was suspended, a modal dialog was open)
// starts counting afresh instead of firing a burst of old ticks.
constexpr std::int64_t LongestCatchUp = 1'000'000'000;

}  // namespace

void ClockSchedule::Start(int intervalMilliseconds)
{
    m_interval = std::int64_t{std::max(1, intervalMilliseconds)} * 1'000'000;
    m_nextDue = m_clock.nsecsElapsed() + m_interval;
    m_running = true;
}

std::int64_t ClockSchedule::NanosecondsUntilDue() const
{
    return std::max<std::int64_t>(m_nextDue - m_clock.nsecsElapsed(), 0);
}

void ClockSchedule::TickIfDue()
{
    if (!m_running) return;
    const std::int64_t now = m_clock.nsecsElapsed();
    if (now < m_nextDue) return;
    // A late clock catches up, but never faster than two ticks an interval: a burst of
    // ticks a few instructions apart would interrupt the program's own interrupt routine.
    m_nextDue = std::max(m_nextDue + m_interval, now + m_interval / 2);
    if (now - m_nextDue > LongestCatchUp) m_nextDue = now + m_interval;
    m_tick();
}
