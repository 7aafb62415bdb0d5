// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BreakpointListDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int LineRole = Qt::UserRole;

}  // namespace

BreakpointListDialog::BreakpointListDialog(QWidget* parent)
    : QDialog(parent), m_lines(new QListWidget), m_remove(new QPushButton(QStringLiteral("Entfernen"))),
      m_removeAll(new QPushButton(QStringLiteral("Alle entfernen")))
{
    setObjectName(QStringLiteral("BreakpointList"));
    setWindowTitle(QStringLiteral("Haltepunkte"));
    m_lines->setObjectName(QStringLiteral("BreakpointLines"));
    m_remove->setObjectName(QStringLiteral("RemoveBreakpoint"));
    m_removeAll->setObjectName(QStringLiteral("RemoveAllBreakpoints"));
    auto* close = new QPushButton(QStringLiteral("Schließen"));
    close->setObjectName(QStringLiteral("CloseBreakpointList"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_remove);
    buttons->addWidget(m_removeAll);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(m_remove, &QPushButton::clicked, this, &BreakpointListDialog::RemoveChosen);
    connect(m_removeAll, &QPushButton::clicked, this, &BreakpointListDialog::RemoveAllRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_lines, &QListWidget::currentRowChanged, this, &BreakpointListDialog::UpdateButtons);
    UpdateButtons();
}

void BreakpointListDialog::SetEntries(const std::vector<Entry>& entries)
{
    // The chosen line stays chosen, or its successor once it is gone.
    const int chosen = m_lines->currentRow();
    m_lines->clear();
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(QStringLiteral("Zeile %1:  %2").arg(entry.Line).arg(entry.Text.trimmed()));
        item->setData(LineRole, entry.Line);
        m_lines->addItem(item);
    }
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
