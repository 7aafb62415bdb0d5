// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/FirstValues.h"

#include <algorithm>

bool FirstValues::KnownInAClosedPeriod(int cell, std::uint64_t position) const
{
    const std::vector<Period>& periods = m_periods[static_cast<std::size_t>(cell)];
    return std::any_of(periods.begin(), periods.end(),
                       [&](const Period& period) { return period.From <= position && position < period.To; });
}

void FirstValues::NoteOpen(std::size_t cell)
{
    const std::vector<Period>& periods = m_periods[cell];
    m_openFrom[cell] = !periods.empty() && periods.back().To == Never ? periods.back().From : Never;
}

void FirstValues::ForgetAll()
{
    for (std::vector<Period>& periods : m_periods) periods.clear();
    std::fill(m_openFrom.begin(), m_openFrom.end(), Never);
}

void FirstValues::JournalRestarted()
{
    for (std::size_t cell = 0; cell < m_periods.size(); ++cell) {
        std::vector<Period>& periods = m_periods[cell];
        const bool holds = !periods.empty() && periods.back().To == Never;
        periods.clear();
        if (holds) periods.push_back({0, Never});
        NoteOpen(cell);
    }
}

void FirstValues::ValueShown(int cell, bool showsUnknown, std::uint64_t position, std::uint64_t now)
{
    std::vector<Period>& periods = m_periods[static_cast<std::size_t>(cell)];
    // A cell showing a value it got before the timeline began (an earlier opening) had it all along.
    if (periods.empty() && !showsUnknown) {
        periods.push_back({0, Never});
        NoteOpen(static_cast<std::size_t>(cell));
        return;
    }
    std::uint64_t from = position;
    for (const Period& period : periods)
        if (period.To != Never && period.To <= now) from = std::max(from, period.To);
    if (KnownAt(cell, from)) return;
    // A period after this count exists only in a recorded future run again, whose pass saw
    // each value at its count or a little early: during a run the count here stands at the
    // batch's start, which may lie before a Clear RAM the value came after.
    const bool later = std::any_of(periods.begin(), periods.end(), [&](const Period& p) { return p.From > from; });
    if (!later) periods.push_back({from, Never});
    NoteOpen(static_cast<std::size_t>(cell));
}

void FirstValues::Emptied(int cell, std::uint64_t position)
{
    std::vector<Period>& periods = m_periods[static_cast<std::size_t>(cell)];
    for (auto period = periods.begin(); period != periods.end(); ++period)
        if (period->From <= position && position < period->To) {
            period->To = position;
            if (period->From == period->To) periods.erase(period);
            NoteOpen(static_cast<std::size_t>(cell));
            return;
        }
}

void FirstValues::FutureDropped(std::uint64_t position)
{
    for (std::size_t cell = 0; cell < m_periods.size(); ++cell) {
        std::vector<Period>& periods = m_periods[cell];
        std::erase_if(periods, [&](const Period& period) { return period.From > position; });
        if (!periods.empty() && periods.back().To != Never && periods.back().To > position) periods.back().To = Never;
        NoteOpen(cell);
    }
}
