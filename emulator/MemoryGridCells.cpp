// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/MemoryGridCells.h"

namespace q5 {

namespace {

// A window of the grid: its first row shows the word at start.
struct GridWindow {
    // Counted from the top of the whole grid, not of the window.
    int FirstRow;
    Word Start;
};

constexpr GridWindow RomWindow{0, 0x0000};
constexpr GridWindow RamLowerWindow{0, RamStart};
constexpr GridWindow RamUpperWindow{RamLowerWindowRows, RamUpperWindowStart};

// Expects an address within the window. In the lower RAM window 0x800D has offset 13, which gives
// row 1, column 2; the halving drops the odd byte.
GridCell CellIn(const GridWindow& window, Word address)
{
    const int offset = address - window.Start;
    return GridCell{(offset % GridBytesPerRow) / 2 + 1, window.FirstRow + offset / GridBytesPerRow};
}

// Inverse of CellIn, without a range check: row 412, column 3 gives 0xFF38 + 10 + 4 = 0xFF46.
Word AddressIn(const GridWindow& window, int row, int column)
{
    return static_cast<Word>(window.Start + GridBytesPerRow * (row - window.FirstRow) + 2 * (column - 1));
}

}  // namespace

GridCell RomCellOf(Word address)
{
    if (!HasRomCell(address)) return {};
    return CellIn(RomWindow, address);
}

GridCell RamCellOf(Word address)
{
    if (!HasRamCell(address)) return {};
    // HasRamCell has already ruled out the gap between the windows, so one comparison is enough.
    return CellIn(address >= RamUpperWindowStart ? RamUpperWindow : RamLowerWindow, address);
}

Word RomAddressOf(int row, int column) { return AddressIn(RomWindow, row, column); }

Word RamAddressOf(int row, int column)
{
    return AddressIn(row >= RamUpperWindow.FirstRow ? RamUpperWindow : RamLowerWindow, row, column);
}

}  // namespace q5
