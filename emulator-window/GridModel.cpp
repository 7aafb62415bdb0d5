// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/GridModel.h"

#include "assembler/Values.h"

#include <QMetaObject>

using namespace q5;

// Keeps a grid's cells row by row in one vector, so that row * m_columns + column finds a cell. A
// change marks its cell and puts its index in m_changed; the first one also queues Flush, which
// tells the view about each waiting cell singly. Text picks the content by the cell's style when
// the view asks through data.
GridModel::GridModel(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(columns), m_cells(static_cast<std::size_t>(rows * columns))
{
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QString GridModel::Text(int row, int column) const
{
    const Cell& cell = m_cells[static_cast<std::size_t>(row * m_columns + column)];
    switch (cell.Style) {
    case CellStyle::Dollar: return QStringLiteral("$") + Hex4(cell.Value);
    case CellStyle::ZeroX: return QStringLiteral("0x") + Hex4(cell.Value);
    case CellStyle::Text: break;
    }
    return cell.Text;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Text(index.row(), index.column());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !m_selectable) return Qt::ItemIsEnabled;
    // Column 0 names the row: never selected, never edited, never the current cell (the
    // view's keys and clicks pass over cells that are not enabled).
    if (index.column() == 0) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void GridModel::SetRowCount(int rows)
{
    if (rows == m_rows) return;
    // The waiting indexes go out while they still fit the old size. With 3 columns, index 9 is row
    // 3; after a cut to 2 rows only cells 0 to 5 exist.
    Flush();
    beginResetModel();
    m_rows = rows;
    m_cells.assign(static_cast<std::size_t>(rows * m_columns), Cell{});
    endResetModel();
}

void GridModel::SetText(int row, int column, const QString& text)
{
    Cell& cell = m_cells[static_cast<std::size_t>(row * m_columns + column)];
    // The style counts too: a cell holding a word keeps its former text, so an equal text alone
    // does not mean it is on show.
    if (cell.Style == CellStyle::Text && cell.Text == text) return;
    cell.Style = CellStyle::Text;
    cell.Text = text;
    Touch(row, column);
}

void GridModel::PostFlush()
{
    m_flushPosted = true;
    QMetaObject::invokeMethod(this, &GridModel::Flush, Qt::QueuedConnection);
}

void GridModel::Flush()
{
    m_flushPosted = false;
    std::vector<int> changed;
    // Emptied before announcing: a slot that changes a cell meanwhile adds to the new list and
    // posts another Flush, without disturbing this loop.
    changed.swap(m_changed);
    for (const int i : changed) {
        m_cells[static_cast<std::size_t>(i)].Announced = false;
        const QModelIndex cell = index(i / m_columns, i % m_columns);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}
