// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/FirstValues.h"

#include <algorithm>

void FirstValues::ForgetAll() { std::fill(m_knownFrom.begin(), m_knownFrom.end(), Never); }

void FirstValues::JournalRestarted()
{
    for (std::uint64_t& from : m_knownFrom)
        if (from != Never) from = 0;
}

void FirstValues::ValueShown(int cell, bool showsUnknown, std::uint64_t position)
{
    std::uint64_t& from = m_knownFrom[static_cast<std::size_t>(cell)];
    // A cell showing a value it got before the journal began (an earlier opening) had it all along.
    if (from == Never) from = showsUnknown ? position : 0;
}
