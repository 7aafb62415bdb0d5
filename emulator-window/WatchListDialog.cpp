// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/WatchListDialog.h"

#include "dialogs/RemovableList.h"
#include "emulator/Machine.h"
#include "emulator/WatchRequest.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

using namespace q5;

namespace {

// Shows one list entry per watch that ListWatches reports and removes watches on request. Refresh
// rebuilds the entries and stores each target in its item's data under two roles, from which
// RemoveChosen reads it back. Both removals change the machine and emit WatchesChanged; the
// entries themselves change only when Refresh runs.
constexpr int RegisterRole = Qt::UserRole;
constexpr int WhereRole = Qt::UserRole + 1;

// Both bits give "Schreiben, Lesen"; a single bit gives its word without a comma.
QString AccessText(std::uint8_t access)
{
    QStringList parts;
    if ((access & WatchWrite) != 0) parts << QStringLiteral("Schreiben");
    if ((access & WatchRead) != 0) parts << QStringLiteral("Lesen");
    return parts.join(QStringLiteral(", "));
}

}  // namespace

WatchListDialog::WatchListDialog(Machine& machine, QWidget* parent) : QDialog(parent), m_machine(machine)
{
    setObjectName(QStringLiteral("WatchList"));
    setWindowTitle(QStringLiteral("Watchpoints"));
    const RemovableList parts = MakeRemovableList(
        *this, {"WatchEntries", "RemoveWatch", "RemoveAllWatches", "CloseWatchList"}, QSize(360, 240));
    m_list = parts.List;
    m_remove = parts.Remove;
    m_removeAll = parts.RemoveAll;
    connect(m_remove, &QPushButton::clicked, this, &WatchListDialog::RemoveChosen);
    connect(m_removeAll, &QPushButton::clicked, this, &WatchListDialog::RemoveAll);
    connect(m_list, &QListWidget::currentRowChanged, this, &WatchListDialog::UpdateButtons);
    // Comes after the assignments above, since it fills m_list and ends in UpdateButtons, which
    // uses both buttons.
    Refresh();
}

void WatchListDialog::Refresh()
{
    // The chosen watch stays chosen, or its successor once it is gone.
    const int chosen = m_list->currentRow();
    m_list->clear();
    for (const WatchRequest& watch : ListWatches(m_machine)) {
        auto* item = new QListWidgetItem(WatchTargetName(m_machine, watch.Target) + QStringLiteral(":  ") +
                                         AccessText(watch.Access));
        item->setData(RegisterRole, watch.Target.IsRegister);
        item->setData(WhereRole, watch.Target.Where);
        m_list->addItem(item);
    }
    // With no earlier choice chosen is -1 and row 0 is taken; once row 2 of three is gone, min(2,
    // 1) takes row 1.
    if (m_list->count() > 0) m_list->setCurrentRow(std::min(std::max(chosen, 0), m_list->count() - 1));
    UpdateButtons();
}

void WatchListDialog::RemoveChosen()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item) return;
    const WatchTarget target{item->data(RegisterRole).toBool(), static_cast<Word>(item->data(WhereRole).toUInt())};
    // An access of 0 clears both bits. The target is copied out of the item beforehand because
    // Refresh deletes the items.
    SetWatch(m_machine, target, 0);
    emit WatchesChanged();
}

void WatchListDialog::RemoveAll()
{
    ClearWatches(m_machine);
    emit WatchesChanged();
}

void WatchListDialog::UpdateButtons()
{
    m_remove->setEnabled(m_list->currentItem() != nullptr);
    m_removeAll->setEnabled(m_list->count() > 0);
}
