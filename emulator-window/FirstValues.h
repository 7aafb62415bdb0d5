// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Which cells of a grid still show "not yet written" (the register grid's "XXXX", an empty
// memory cell) and from which instruction count (Machine::Executed) on the others hold a
// value, so that travelling back before a cell's first write shows it unknown again, as it was.
//
// A value shown arrives at the count the instruction that wrote it leaves, or at a hand
// edit's count; during a run's batch the count stands at the batch's start until its end, so
// there the cell counts as known a little early. Values the opening left count from 0.
class FirstValues {
public:
    explicit FirstValues(int cells) : m_knownFrom(static_cast<std::size_t>(cells), Never) {}

    // Asked first, so that an animated run reads a cell's text only at its first value.
    bool Known(int cell) const { return m_knownFrom[static_cast<std::size_t>(cell)] != Never; }
    void Forget(int cell) { m_knownFrom[static_cast<std::size_t>(cell)] = Never; }
    void ForgetAll();
    void KnownAtStart(int cell) { m_knownFrom[static_cast<std::size_t>(cell)] = 0; }
    // The opening: every cell that holds a value held it from the start.
    void JournalRestarted();

    // A value going forward arrives for a cell at an instruction count; showsUnknown: the
    // cell shows "not yet written" now.
    void ValueShown(int cell, bool showsUnknown, std::uint64_t position);
    // After travelling back to a count: the cells whose first write it undid, now unknown again.
    template <typename Call> void ForEachUnwrittenAt(std::uint64_t position, Call&& call)
    {
        for (std::size_t cell = 0; cell < m_knownFrom.size(); ++cell)
            if (m_knownFrom[cell] != Never && position < m_knownFrom[cell]) {
                m_knownFrom[cell] = Never;
                call(static_cast<int>(cell));
            }
    }

private:
    static constexpr std::uint64_t Never = ~std::uint64_t{0};
    std::vector<std::uint64_t> m_knownFrom;
};
