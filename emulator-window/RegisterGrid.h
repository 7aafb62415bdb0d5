// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator-window/FirstValues.h"
#include "emulator-window/WordGrid.h"
#include "emulator/Machine.h"

#include <functional>

struct UserDialogs;

// The register grid `regis`: R0..R15, PC, IR, EPC and, for programs with .EXTOP, SP.
class RegisterGrid : public WordGrid {
    Q_OBJECT
public:
    RegisterGrid(q5::Machine& machine, UserDialogs& dialogs, QWidget* parent);

    // The opening: 19 or 20 rows, every value "XXXX" but the PC's.
    void Reset(bool withStackPointer);
    void ShowRow(int row);  // the row's register, in the current number style
    void ShowPcReset();     // "PC = 0" writes "0x0000" whatever the style

    // Writable rows store the number; IR, EPC and SP are never changed from here, their
    // cells show the register again.
    void CommitRegisterCell(int row, const QString& text);

    // How a committed word reaches the machine (the row and the number typed); by default directly.
    void SetWriter(std::function<void(q5::Word, q5::Word)> write) { m_write = std::move(write); }

    // The instruction count from which a value shown now holds at the latest, for FirstWrites;
    // by default the machine's count.
    void SetWriteCount(std::function<std::uint64_t()> count) { m_writeCount = std::move(count); }

    // Back-steps show a row "XXXX" again once they undo its first write.
    FirstValues& FirstWrites() { return m_firstWrites; }
    // Between the two, a back-step shows restored values; the end shows unwritten what it
    // took back to before its first write.
    void BeginGoingBack() { m_goingBack = true; }
    void EndGoingBack();

private:
    q5::Machine& m_machine;
    UserDialogs& m_dialogs;
    FirstValues m_firstWrites;
    bool m_goingBack = false;
    std::function<void(q5::Word, q5::Word)> m_write;
    std::function<std::uint64_t()> m_writeCount;
};
