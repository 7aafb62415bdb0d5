// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/MemoryGridCells.h"

#include <gtest/gtest.h>

#include <functional>

using namespace q5;

namespace {

struct Grid {
    const char* name;
    int rows;
    std::function<GridCell(Word)> cellOf;
    std::function<Word(int, int)> addressOf;
};

const Grid Grids[] = {
    {"ROM", RomGridRows, RomCellOf, RomAddressOf},
    {"RAM", RamGridRows, RamCellOf, RamAddressOf},
};

// Both directions must agree everywhere: a commit writes the word of a cell, a store
// repaints the cell of an address, and a mismatch shows one word and edits another.
TEST(MemoryGridCells, EveryCellAndEveryAddressRoundTrip)
{
    for (const Grid& grid : Grids) {
        SCOPED_TRACE(grid.name);
        int cellsReached = 0;
        for (std::uint32_t address = 0; address <= 0xFFFF; ++address) {
            const GridCell cell = grid.cellOf(static_cast<Word>(address));
            if (cell.Row == NoCell) continue;
            ++cellsReached;
            ASSERT_LT(cell.Row, grid.rows) << address;
            ASSERT_TRUE(cell.Column >= 1 && cell.Column <= GridWordsPerRow) << address;
            ASSERT_EQ(grid.addressOf(cell.Row, cell.Column), address & ~1u) << address;
        }
        EXPECT_EQ(cellsReached, 2 * GridWordsPerRow * grid.rows);  // both bytes of each word
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 1; column <= GridWordsPerRow; ++column) {
                const GridCell cell = grid.cellOf(grid.addressOf(row, column));
                ASSERT_EQ(cell.Row, row) << column;
                ASSERT_EQ(cell.Column, column) << row;
            }
        }
    }
}

// Round trips cannot see windows shifted together; the edges as the user sees them can.
TEST(MemoryGridCells, TheWindowsStartAndEndWhereTheGridsShowThem)
{
    const struct {
        const Grid& grid;
        int row;
        int column;
        Word address;
    } cases[] = {
        {Grids[0], 0, 1, 0x0000},   {Grids[0], 39, 5, 0x018E},  {Grids[1], 0, 1, 0x8000},
        {Grids[1], 410, 5, 0x900C}, {Grids[1], 411, 1, 0xFF38}, {Grids[1], 430, 5, 0xFFFE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.grid.name << " " << c.row << "/" << c.column);
        EXPECT_EQ(c.grid.addressOf(c.row, c.column), c.address);
    }
    EXPECT_EQ(RomGridEnd, 0x0190);
    EXPECT_EQ(RamLowerWindowEnd, 0x900E);
    EXPECT_EQ(RamGridRows, 431);
}

}  // namespace
