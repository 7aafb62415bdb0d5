// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/RegisterRows.h"

#include "emulator/BackStep.h"
#include "emulator/Machine.h"

namespace q5 {

namespace {

// Indexed by row - PcRow.
constexpr const char16_t* SpecialRegisterNames[] = {u"PC", u"IR", u"EPC", u"SP"};

}  // namespace

// row must lie in 0..SpRow. Row 18, for example, reads SpecialRegisterNames[2], "EPC"; the index
// has no further check.
QString RegisterRowName(int row)
{
    if (row < GeneralRegisterRows) return QStringLiteral("R") + QString::number(row);
    return QString::fromUtf16(SpecialRegisterNames[row - PcRow]);
}

Word RegisterOfRow(const Machine& machine, int row)
{
    if (row < GeneralRegisterRows) return machine.R[static_cast<std::size_t>(row)];
    switch (row) {
    case PcRow: return machine.PC;
    case IrRow: return machine.IR;
    case EpcRow: return machine.EPC;
    default: return machine.SP;
    }
}

bool WriteRegisterRow(Machine& machine, int row, Word value)
{
    // Turns away negative rows as well as IR, EPC and SP, so the else branch below indexes R with
    // 0..15 only.
    if (!RegisterRowWritable(row)) return false;
    // Comes after the test, so a refused row leaves the journal alone.
    ForgetJournal(machine);  // a hand edit
    if (row == PcRow)
        machine.PC = value;
    else
        machine.R[static_cast<std::size_t>(row)] = value;
    return true;
}

}  // namespace q5
