// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

namespace q5 {

struct Machine;

// The registers as rows, in the order the register grid shows them and q5 run --regs prints
// them: R0..R15, then the special registers. SP has its row in the grid only for programs
// with .EXTOP.
constexpr int GeneralRegisterRows = 16;
constexpr int PcRow = GeneralRegisterRows;
constexpr int IrRow = PcRow + 1;
constexpr int EpcRow = IrRow + 1;
constexpr int SpRow = EpcRow + 1;
constexpr int RegisterRows = SpRow + 1;

constexpr int RegisterRowCount(bool extendedOps) { return extendedOps ? RegisterRows : SpRow; }

// A user may write R0..R15 and the PC; IR, EPC and SP are the machine's own.
constexpr bool RegisterRowWritable(int row) { return row >= 0 && row <= PcRow; }

QString RegisterRowName(int row);  // "R0".."R15", "PC", "IR", "EPC", "SP"
Word RegisterOfRow(const Machine& machine, int row);

// Stores value in the row's register if a user may write it; tells whether it did.
bool WriteRegisterRow(Machine& machine, int row, Word value);

}  // namespace q5
