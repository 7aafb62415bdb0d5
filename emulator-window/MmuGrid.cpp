#include "emulator-window/MmuGrid.h"

#include "dialogs/OptionSet.h"
#include "emulator/Machine.h"

MmuGrid::MmuGrid(const Machine& machine, QWidget* parent)
    : WordGrid(MmuRegisterCount, 2, Kind::ReadOnly, parent), m_machine(machine)
{
    setObjectName(QStringLiteral("MMUGrid"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MmuGrid::FillPageNumbers()
{
    for (int i = 0; i < MmuRegisterCount; ++i) Cells().SetText(i, 0, QString::number(i));
}

void MmuGrid::ShowRegister(int index)
{
    Cells().SetWord(index, 1, m_machine.MmuRegisters[static_cast<std::size_t>(index)], m_machine.Options->dolopt);
}
