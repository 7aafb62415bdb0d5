// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/AddressSpace.h"
#include "isa/Word.h"

namespace q5 {

// Where a memory word appears in the emulator window's grids, both ways round. Each row
// shows five consecutive words behind the row's address in column 0. The ROM grid covers
// 0x0000..0x018F; the RAM grid a lower window from RamStart (0x8000..0x900D) and an upper
// window with the last 100 words of the address space (0xFF38..0xFFFF). The marks of the
// last read and written words are kept as addresses and turned into cells with this too.

constexpr int NoCell = -1;  // GridCell: the address has no cell in its grid

struct GridCell {
    int Column = NoCell;  // 1..GridWordsPerRow
    int Row = NoCell;
};

constexpr int GridWordsPerRow = 5;
constexpr int GridBytesPerRow = 2 * GridWordsPerRow;
constexpr int MemoryGridColumns = GridWordsPerRow + 1;

constexpr int RomGridRows = 40;
constexpr Word RomGridEnd = RomGridRows * GridBytesPerRow;  // first ROM address without a cell

constexpr int RamLowerWindowRows = 411;
constexpr int RamUpperWindowRows = 20;
constexpr int RamGridRows = RamLowerWindowRows + RamUpperWindowRows;
constexpr Word RamLowerWindowEnd = RamStart + RamLowerWindowRows * GridBytesPerRow;  // first address after it
constexpr Word RamUpperWindowStart = 0x10000 - RamUpperWindowRows * GridBytesPerRow;
static_assert(RamLowerWindowEnd < RamUpperWindowStart, "the two RAM windows must not overlap");

// Inline: every operand access asks whether it moves a mark.
constexpr bool HasRomCell(Word address) { return address < RomGridEnd; }

constexpr bool HasRamCell(Word address)
{
    return address >= RamStart && (address < RamLowerWindowEnd || address >= RamUpperWindowStart);
}

// The cell of the word at address (an odd address: the word below it).
GridCell RomCellOf(Word address);
GridCell RamCellOf(Word address);

// The word address of a cell: row 0..RomGridRows-1 or 0..RamGridRows-1, column 1..5.
Word RomAddressOf(int row, int column);
Word RamAddressOf(int row, int column);

}  // namespace q5
