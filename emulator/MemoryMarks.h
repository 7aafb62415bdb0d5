#pragma once

#include "emulator/JournalRecords.h"
#include "emulator/Machine.h"
#include "emulator/MemoryGridCells.h"

namespace q5 {

// The memory grids' marks of the last words read and written. They are kept as the byte
// address of the marked word, or NoMark; the grids turn them into cells (MemoryGridCells.h).

constexpr Word RomReadMarkLimit = 0x2000;  // operand reads from here on leave the ROM mark alone

// Sets a mark and, while Animation is on, lets the grid repaint the old and the new cell.
inline void MoveMark(Machine& machine, MarkKind kind, std::int32_t& mark, std::int32_t address)
{
    const std::int32_t previous = mark;
    if (previous != address) RecordMark(machine, kind, previous);
    mark = address;
    if (machine.Animation) [[unlikely]]
        machine.View->MarkMoved(kind, previous, address);
}

}  // namespace q5
