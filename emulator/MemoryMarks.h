#pragma once

#include "emulator/Machine.h"

namespace q5 {

// The memory grids and their marks. The ROM grid shows 0x0000..0x018F, five words a row;
// the RAM grid a lower window 0x8000..0x900D and an upper window 0xFF38..0xFFFF. The marks
// are kept as the byte address of the marked word, or NoMark; the grids turn them into cells.

constexpr int NoCell = -1;  // GridCell: the address has no cell in its grid

struct GridCell {
    int Column = NoCell;  // 1..5
    int Row = NoCell;
};

constexpr int RamGridRows = 431;
constexpr Word RomGridEnd = 0x0190;          // first ROM address without a cell
constexpr Word RomReadMarkLimit = 0x2000;    // operand reads from here on leave the ROM mark alone
constexpr Word RamLowerWindowEnd = 0x900E;   // first RAM address after the lower window
constexpr Word RamUpperWindowStart = 0xFF38;

constexpr bool HasRomCell(Word address) { return address < RomGridEnd; }

constexpr bool HasRamCell(Word address)
{
    return address >= RamStart && (address < RamLowerWindowEnd || address >= RamUpperWindowStart);
}

GridCell RomCellOf(Word address);
GridCell RamCellOf(Word address);

// Sets a mark and, while Animation is on, lets the grid repaint the old and the new cell.
inline void MoveMark(Machine& machine, MarkKind kind, std::int32_t& mark, std::int32_t address)
{
    const std::int32_t previous = mark;
    mark = address;
    if (machine.Animation) [[unlikely]] machine.View->MarkMoved(kind, previous, address);
}

}  // namespace q5
