// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// How a cell shows its content: a text of its own, or a word with the prefix the number
// style had when the word was written (a later change of the style leaves it as it is).
enum class CellStyle : std::uint8_t { Text, Dollar, ZeroX };

// The cells of one emulator grid. Words are stored as numbers and turned into text only
// when a cell is painted or read, so that a running machine can rewrite cells millions of
// times a second. A changed cell is announced to the view once, at the next turn of the
// event loop, and alone: the view repaints that cell and nothing else.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(int rows, int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetRowCount(int rows);
    void SetSelectable(bool on) { m_selectable = on; }

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    void SetWord(int row, int column, q5::Word value, bool dollarStyle)
    {
        Cell& cell = m_cells[static_cast<std::size_t>(row * m_columns + column)];
        const CellStyle style = dollarStyle ? CellStyle::Dollar : CellStyle::ZeroX;
        if (cell.Style == style && cell.Value == value) return;
        cell.Style = style;
        cell.Value = value;
        Touch(row, column);
    }
    // Repaints a cell whose look depends on something outside the model (the marks).
    void Repaint(int row, int column) { Touch(row, column); }

    // Announces the changed cells now; also run by the event loop after the first change.
    void Flush();

private:
    struct Cell {
        q5::Word Value = 0;
        CellStyle Style = CellStyle::Text;
        bool Announced = false;  // waiting in m_changed
        QString Text;
    };

    void Touch(int row, int column)
    {
        Cell& cell = m_cells[static_cast<std::size_t>(row * m_columns + column)];
        if (cell.Announced) return;
        cell.Announced = true;
        m_changed.push_back(row * m_columns + column);
        if (!m_flushPosted) PostFlush();
    }
    void PostFlush();

    int m_rows;
    int m_columns;
    bool m_selectable = true;
    bool m_flushPosted = false;
    std::vector<Cell> m_cells;
    std::vector<int> m_changed;  // cell indexes to announce
};
