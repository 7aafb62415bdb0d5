// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BreakpointListDialog.h"

#include "dialogs/RemovableList.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// Lists breakpoint lines and turns button clicks into signals; nothing here changes a breakpoint
// itself. Each row keeps its line number under this role, so a removal reads the number instead of
// parsing the displayed text. SetEntries refills the list, and after it, as after each change of
// row, UpdateButtons matches the two buttons to what can be removed.
constexpr int LineRole = Qt::UserRole;

}  // namespace

BreakpointListDialog::BreakpointListDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BreakpointList"));
    setWindowTitle(QStringLiteral("Haltepunkte"));
    const RemovableList parts = MakeRemovableList(
        *this, {"BreakpointLines", "RemoveBreakpoint", "RemoveAllBreakpoints", "CloseBreakpointList"}, QSize(420, 260));
    m_lines = parts.List;
    m_remove = parts.Remove;
    m_removeAll = parts.RemoveAll;

    connect(m_remove, &QPushButton::clicked, this, &BreakpointListDialog::RemoveChosen);
    connect(m_removeAll, &QPushButton::clicked, this, &BreakpointListDialog::RemoveAllRequested);
    connect(m_lines, &QListWidget::currentRowChanged, this, &BreakpointListDialog::UpdateButtons);
    UpdateButtons();
}

void BreakpointListDialog::SetEntries(const std::vector<Entry>& entries)
{
    // The chosen line stays chosen, or its successor once it is gone.
    const int chosen = m_lines->currentRow();
    // Clearing drops the current row, so it has to be read before.
    m_lines->clear();
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(QStringLiteral("Zeile %1:  %2").arg(entry.Line).arg(entry.Text.trimmed()));
        item->setData(LineRole, entry.Line);
        m_lines->addItem(item);
    }
    // Row 2 of three with two entries left gives min(2, 1), row 1; no choice (-1) becomes row 0.
    if (m_lines->count() > 0) m_lines->setCurrentRow(std::min(std::max(chosen, 0), m_lines->count() - 1));
    UpdateButtons();
}

void BreakpointListDialog::RemoveChosen()
{
    if (const QListWidgetItem* item = m_lines->currentItem()) emit RemoveRequested(item->data(LineRole).toInt());
}

void BreakpointListDialog::UpdateButtons()
{
    m_remove->setEnabled(m_lines->currentItem() != nullptr);
    m_removeAll->setEnabled(m_lines->count() > 0);
}
