// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/MmuGrid.h"

#include "emulator/Machine.h"
#include "options/OptionSet.h"

#include <QStyledItemDelegate>

using namespace q5;

namespace {

// The platform's painting without what marks a chosen cell: the view still keeps a
// current cell for its keys, but nothing in this grid can be chosen.
class UnchosenCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
    }
};

}  // namespace

MmuGrid::MmuGrid(const Machine& machine, QWidget* parent)
    : WordGrid(MmuRegisterCount, 2, Kind::ReadOnly, parent), m_machine(machine)
{
    setObjectName(QStringLiteral("MMUGrid"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new UnchosenCellDelegate(this));
    setAutoScroll(false);  // a moved current cell would scroll the grid sideways
}

void MmuGrid::FillPageNumbers()
{
    for (int i = 0; i < MmuRegisterCount; ++i) Cells().SetText(i, 0, QString::number(i));
}

void MmuGrid::ShowRegister(int index)
{
    Cells().SetWord(index, 1, m_machine.MmuRegisters[static_cast<std::size_t>(index)], m_machine.Options->dolopt);
}
