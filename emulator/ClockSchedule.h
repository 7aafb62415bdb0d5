// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <functional>

// The clock's ticks, counted from its start: tick k is due at start + k * interval. A tick
// delivered late does not move the ones after it, so the clock keeps its rate whether Qt's
// timer or a run's time slice notices a tick; ticks that fell behind are delivered one per
// call until the clock has caught up.
class ClockSchedule {
public:
    explicit ClockSchedule(std::function<void()> tick) : m_tick(std::move(tick)) { m_clock.start(); }

    void Start(int intervalMilliseconds);
    void Stop() { m_running = false; }
    bool Running() const { return m_running; }

    // Until the next tick is due; 0 when it is due already. Only while running.
    std::int64_t NanosecondsUntilDue() const;
    // Delivers one tick if one is due.
    void TickIfDue();

private:
    std::function<void()> m_tick;
    QElapsedTimer m_clock;
    bool m_running = false;
    std::int64_t m_interval = 0;  // nanoseconds
    std::int64_t m_nextDue = 0;   // on m_clock
};
