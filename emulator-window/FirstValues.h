// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Which cells of a grid show "not yet written" (the register grid's "XXXX", an empty memory
// cell) at which instruction count (Machine::Executed), so that travelling anywhere shows
// each cell as a run to that count showed it. A cell is known from its first value on, until
// "Clear RAM" empties it, and known again from its next value: a list of such periods.
//
// The periods stay when travelling back, since going forward again runs the same future;
// they go with that future once something new is done there (FutureDropped).
//
// A value shown arrives at the count the instruction that wrote it leaves, or at a hand
// edit's count; during a run's batch the count stands at the batch's start until its end, so
// there the cell counts as known a little early. Values the opening left count from 0.
class FirstValues {
public:
    explicit FirstValues(int cells)
        : m_periods(static_cast<std::size_t>(cells)), m_openFrom(static_cast<std::size_t>(cells), Never)
    {
    }

    // Asked at every value an animated run shows: the cell's last period, still open, first.
    bool KnownAt(int cell, std::uint64_t position) const
    {
        return m_openFrom[static_cast<std::size_t>(cell)] <= position || KnownInAClosedPeriod(cell, position);
    }
    // Whether a value shown now needs ValueShown: a value a run shows counts from just after
    // the run began (writeCount), and the count of the run's batch may lie before that.
    template <typename Count> bool KnownWhileShowing(int cell, std::uint64_t now, const Count& writeCount) const
    {
        return KnownAt(cell, now) || KnownAt(cell, std::max(now, writeCount()));
    }
    // Whether the cell ever got a value in the recorded timeline.
    bool EverKnown(int cell) const { return !m_periods[static_cast<std::size_t>(cell)].empty(); }
    void ForgetAll();
    void KnownAtStart(int cell)
    {
        m_periods[static_cast<std::size_t>(cell)] = {{0, Never}};
        m_openFrom[static_cast<std::size_t>(cell)] = 0;
    }
    // The opening: every cell that holds a value held it from the start.
    void JournalRestarted();

    // A value arrives for a cell at an instruction count, now being the machine's count;
    // showsUnknown: the cell shows "not yet written" until now. A value after the cell was
    // emptied counts from the emptying at the earliest.
    void ValueShown(int cell, bool showsUnknown, std::uint64_t position, std::uint64_t now);
    // The cell shows "not yet written" again from this count on ("Clear RAM").
    void Emptied(int cell, std::uint64_t position);
    // What happened after this count is no longer the future: a new one begins.
    void FutureDropped(std::uint64_t position);

private:
    static constexpr std::uint64_t Never = ~std::uint64_t{0};
    struct Period {
        std::uint64_t From;
        std::uint64_t To;  // the first count it is unknown again, Never while it holds
    };
    bool KnownInAClosedPeriod(int cell, std::uint64_t position) const;
    void NoteOpen(std::size_t cell);

    std::vector<std::vector<Period>> m_periods;  // by cell, in order, disjoint
    std::vector<std::uint64_t> m_openFrom;       // by cell: the From of its last period while open, else Never
};
