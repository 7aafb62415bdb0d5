// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator-window/WordGrid.h"

namespace q5 {
struct Machine;
}  // namespace q5

// The MMU grid: the 16 page registers, shown only; no cell can be selected.
class MmuGrid : public WordGrid {
    Q_OBJECT
public:
    MmuGrid(const q5::Machine& machine, QWidget* parent);

    void FillPageNumbers();
    void ShowRegister(int index);

private:
    const q5::Machine& m_machine;
};
