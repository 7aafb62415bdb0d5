#pragma once

#include "emulator-window/WordGrid.h"

struct Machine;

// The MMU grid: the 16 page registers, shown only; no cell can be selected.
class MmuGrid : public WordGrid {
    Q_OBJECT
public:
    MmuGrid(const Machine& machine, QWidget* parent);

    void FillPageNumbers();
    void ShowRegister(int index);

private:
    const Machine& m_machine;
};
