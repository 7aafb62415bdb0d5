// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/InstructionHistoryWindow.h"

#include "emulator-window/HistoryBeforeEdits.h"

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

// Shows executed instructions and hand edits in one table and turns clicks on it into editor marks
// and travel requests. Refresh joins the kept pieces with the rows read from the journal, brings
// both to one numbering by absolute instruction count, cuts the list to its newest rows and fills
// the table. Along with the table it fills m_rows, which both click handlers index by table row,
// so the two must be rebuilt together. A count of 0 marks an edit's row, on which neither handler
// acts.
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
    // The labels stand in the order of Column, by which Refresh places the cells.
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
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { RowDoubleClicked(row); });
}

void InstructionHistoryWindow::SetSymbols(const SymbolTable* symbols) { m_symbols = symbols; }

void InstructionHistoryWindow::Refresh()
{
    m_machine.Editor->ResetHistoryLine();  // its row may be gone or hold another instruction
    const QStringList source = m_sourceLines ? m_sourceLines() : QStringList();
    const QHash<Word, QString> labels = m_symbols ? AddressLabels(*m_symbols, source) : QHash<Word, QString>();
    // The journal alone may give up to MostRows; together with the kept rows the list can be
    // longer until it is cut below.
    std::vector<HistoryEntry> live = ReadHistory(m_machine, labels, MostRows);
    // The journal may have begun after the opening (at a hand edit, shortly before a jump's end).
    const std::uint64_t journalBegan = m_machine.Executed - m_machine.Journal.Position;
    // Without an opening count, the live rows show the journal's own numbers, as the same offset
    // is added and taken off again.
    const std::uint64_t opening = m_openingCount ? m_openingCount() : journalBegan;
    // Oldest first, each Number the instruction count after it; an edit's row counts 0.
    std::vector<HistoryEntry> entries;
    if (m_kept)
        for (const HistoryBeforeEdits::Piece& piece : m_kept->Pieces()) {
            // The pieces are in order of edit count, so the first one past the present ends the
            // loop. An edit made at exactly the present count is still shown.
            if (piece.EditCount > m_machine.Executed) break;  // travelled back before it
            entries.insert(entries.end(), piece.Rows.begin(), piece.Rows.end());
            HistoryEntry edit;
            edit.Instruction = piece.EditName;
            entries.push_back(std::move(edit));
        }
    for (HistoryEntry& entry : live) {
        // Live numbers count from the journal's beginning. With 50 instructions executed and a
        // journal position of 20, it began at 30, so its entry 1 becomes 31; with an opening count
        // of 10, "Nr." shows 21.
        entry.Number += journalBegan;
        entries.push_back(std::move(entry));
    }
    // Cutting after the merge takes the oldest rows of the whole list, so kept rows go before live
    // ones.
    if (entries.size() > MostRows) entries.erase(entries.begin(), entries.end() - MostRows);
    const OptionSet& options = *m_machine.Options;
    m_table->setUpdatesEnabled(false);
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(entries.size()));
    m_rows.clear();
    int row = 0;
    for (const HistoryEntry& entry : entries) {
        const bool instruction = entry.Number > 0;
        m_table->setItem(row, NumberColumn, Cell(instruction ? QString::number(entry.Number - opening) : QString()));
        m_table->setItem(row, AddressColumn, Cell(instruction ? FormatWord(options, entry.Address) : QString()));
        m_table->setItem(row, WordColumn, Cell(instruction ? FormatWord(options, entry.InstructionWord) : QString()));
        m_table->setItem(row, InstructionColumn, Cell(entry.Instruction));
        m_table->setItem(row, LineColumn, Cell(entry.Line > 0 ? QString::number(entry.Line) : QString()));
        m_table->setItem(row, ChangesColumn, Cell(entry.Changes.join(QStringLiteral(", "))));
        m_rows.push_back({entry.Address, entry.Number});
        ++row;
    }
    // The last column is left out, as it stretches to fill the remaining width.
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
    // One range test is enough because Qt numbers the function keys consecutively. Other keys get
    // the widget's usual handling.
    if (key >= Qt::Key_F6 && key <= Qt::Key_F9)
        emit FunctionKeyPressed(key, event->modifiers());
    else
        QWidget::keyPressEvent(event);
}

void InstructionHistoryWindow::RowClicked(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
    const Shown& shown = m_rows[static_cast<std::size_t>(row)];
    // The line is looked up by address at the time of the click, not taken from the number in the
    // "Zeile" column.
    if (shown.Count > 0) m_machine.Editor->SetHistoryLine(m_machine.AddressLines[shown.Address]);
}

// To just before the row's instruction, wherever the machine stands; an edit's row is none.
void InstructionHistoryWindow::RowDoubleClicked(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
    const std::uint64_t count = m_rows[static_cast<std::size_t>(row)].Count;
    // The count is the one after the instruction, so the target is count - 1. With 50 executed, a
    // row with count 48 asks for 50 - 47 = 3 steps back, which leaves 47 executed. The row of the
    // newest instruction asks for 1.
    if (count > 0 && count <= m_machine.Executed) emit TravelRequested(m_machine.Executed - (count - 1));
}
