// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/JournalRecords.h"
#include "emulator/Machine.h"
#include "emulator/MemoryGridCells.h"

namespace q5 {

// The memory grids' marks of the last words read and written. They are kept as the byte
// address of the marked word, or NoMark; the grids turn them into cells (MemoryGridCells.h).

constexpr Word RomReadMarkLimit = 0x2000;  // operand reads from here on leave the ROM mark alone

// Sets a mark and, while Animation is on, lets the grid repaint the old and the new cell.
// journal is the machine's, a journaled run's UndoJournal::Writer or NoJournal.
template <typename Journal>
[[gnu::always_inline]] inline void MoveMark(Machine& machine, MarkKind kind, std::int32_t& mark, std::int32_t address,
                                            Journal& journal)
{
    const std::int32_t previous = mark;
    if (previous != address) RecordMark(kind, previous, journal);
    mark = address;
    if (machine.Animation) [[unlikely]]
        journal.OutOfLine([&] { machine.View->MarkMoved(kind, previous, address); });
}

inline void MoveMark(Machine& machine, MarkKind kind, std::int32_t& mark, std::int32_t address)
{
    MoveMark(machine, kind, mark, address, machine.Journal);
}

}  // namespace q5
