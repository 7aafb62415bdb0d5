// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator-window/FirstValues.h"
#include "emulator-window/WordGrid.h"
#include "emulator/Machine.h"

#include <functional>

#include <cstdint>

struct UserDialogs;

// The ROM grid (the words 0x0000..0x018E) or the RAM grid (a lower window from 0x8000 and
// an upper one with the last 100 words), five words a row, with the read and write marks.
class MemoryGrid : public WordGrid {
    Q_OBJECT
public:
    enum class Half { Rom, Ram };

    MemoryGrid(Half half, q5::Machine& machine, UserDialogs& dialogs, QWidget* parent);

    void FillAddresses();  // column 0, in the current number style
    q5::Word AddressOf(int row, int column) const;
    void ShowWord(q5::Word address, q5::Word value);  // a stored word, when its address has a cell
    void RepaintMark(std::int32_t address);           // the cell of a mark's address, if any
    void ClearLowerWindow();                          // "Clear RAM" empties these cells

    void CommitCell(int row, int column, const QString& text);

    // How a committed word reaches the machine (the address and the number typed); by default directly.
    void SetWriter(std::function<void(q5::Word, q5::Word)> write) { m_write = std::move(write); }

    // The instruction count from which a value shown now holds at the latest, for FirstWrites;
    // by default the machine's count.
    void SetWriteCount(std::function<std::uint64_t()> count) { m_writeCount = std::move(count); }

    // Back-steps empty a cell again once they undo its first write.
    FirstValues& FirstWrites() { return m_firstWrites; }
    // Between the two, a back-step shows restored values; the end shows unwritten what it
    // took back to before its first write.
    void BeginGoingBack() { m_goingBack = true; }
    void EndGoingBack();

private:
    bool CellOf(std::int32_t address, int& row, int& column) const;
    QColor MarkColour(int row, int column) const;

    Half m_half;
    q5::Machine& m_machine;
    UserDialogs& m_dialogs;
    FirstValues m_firstWrites;
    bool m_goingBack = false;
    std::function<void(q5::Word, q5::Word)> m_write;
    std::function<std::uint64_t()> m_writeCount;
};
