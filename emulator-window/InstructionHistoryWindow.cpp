// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/InstructionHistoryWindow.h"

#include "assembler/AddressLabels.h"
#include "emulator/FormatWord.h"
#include "emulator/InstructionHistory.h"
#include "emulator/Machine.h"
#include "options/OptionSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace q5;

namespace {

enum Column { NumberColumn, AddressColumn, WordColumn, InstructionColumn, LineColumn, ChangesColumn, Columns };

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

InstructionHistoryWindow::InstructionHistoryWindow(Machine& machine, QWidget* parent)
    : QWidget(parent, Qt::Window), m_machine(machine)
{
    setObjectName(QStringLiteral("HistoryForm"));
    setWindowTitle(QStringLiteral("Verlauf"));
    resize(760, 420);
    m_table = new QTableWidget(0, Columns, this);
    m_table->setObjectName(QStringLiteral("HistoryTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Adresse"), QStringLiteral("Wort"),
                                        QStringLiteral("Befehl"), QStringLiteral("Zeile"),
                                        QStringLiteral("Änderungen")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setFont(QFont(QStringLiteral("Monospace")));
    // One line of text a row, so that many instructions fit.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_table);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
    // The rows are the instructions just before the present position, the newest last.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < m_table->rowCount())
            emit TravelRequested(static_cast<std::uint64_t>(m_table->rowCount() - row));
    });
}

void InstructionHistoryWindow::SetSymbols(const SymbolTable* symbols) { m_symbols = symbols; }

void InstructionHistoryWindow::Refresh()
{
    m_machine.Editor->ResetHistoryLine();  // its row may be gone or hold another instruction
    const QStringList source = m_sourceLines ? m_sourceLines() : QStringList();
    const QHash<Word, QString> labels = m_symbols ? AddressLabels(*m_symbols, source) : QHash<Word, QString>();
    const std::vector<HistoryEntry> entries = ReadHistory(m_machine, labels, MostRows);
    const OptionSet& options = *m_machine.Options;
    m_table->setUpdatesEnabled(false);
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(entries.size()));
    m_addresses.clear();
    // The journal may have begun after the opening (at a hand edit, shortly before a jump's end).
    const std::uint64_t journalBegan = m_machine.Executed - m_machine.Journal.Position;
    const std::uint64_t opening = m_openingCount ? m_openingCount() : journalBegan;
    int row = 0;
    for (const HistoryEntry& entry : entries) {
        m_table->setItem(row, NumberColumn, Cell(QString::number(entry.Number + journalBegan - opening)));
        m_table->setItem(row, AddressColumn, Cell(FormatWord(options, entry.Address)));
        m_table->setItem(row, WordColumn, Cell(FormatWord(options, entry.InstructionWord)));
        m_table->setItem(row, InstructionColumn, Cell(entry.Instruction));
        m_table->setItem(row, LineColumn, Cell(entry.Line > 0 ? QString::number(entry.Line) : QString()));
        m_table->setItem(row, ChangesColumn, Cell(entry.Changes.join(QStringLiteral(", "))));
        m_addresses.push_back(entry.Address);
        ++row;
    }
    for (int column = NumberColumn; column < ChangesColumn; ++column) m_table->resizeColumnToContents(column);
    m_table->setUpdatesEnabled(true);
    m_table->scrollToBottom();
}

void InstructionHistoryWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_machine.Editor->ResetHistoryLine();
}

void InstructionHistoryWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_F6 && key <= Qt::Key_F9)
        emit FunctionKeyPressed(key, event->modifiers());
    else
        QWidget::keyPressEvent(event);
}

void InstructionHistoryWindow::RowClicked(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_addresses.size()) return;
    m_machine.Editor->SetHistoryLine(m_machine.AddressLines[m_addresses[static_cast<std::size_t>(row)]]);
}
