#include "emulator/MemoryMarks.h"

namespace q5 {

namespace {

constexpr int WordsPerRow = 5;
constexpr int BytesPerRow = 2 * WordsPerRow;

GridCell CellFrom(int firstRow, int offset)
{
    return GridCell{(offset % BytesPerRow) / 2 + 1, firstRow + offset / BytesPerRow};
}

}  // namespace

GridCell RomCellOf(Word address)
{
    if (!HasRomCell(address)) return {};
    return CellFrom(0, address);
}

GridCell RamCellOf(Word address)
{
    if (!HasRamCell(address)) return {};
    // The upper window takes the last 20 rows, whatever comes before it.
    if (address >= RamUpperWindowStart) return CellFrom(RamGridRows - 20, address - RamUpperWindowStart);
    return CellFrom(0, address - RamStart);
}

}  // namespace q5
