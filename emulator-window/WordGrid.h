// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator-window/GridModel.h"
#include "emulator/Watchpoints.h"

#include <QColor>
#include <QTableView>

#include <functional>

// One grid of the emulator window: cells of 60 x 20 pixels with grid lines, column 0
// naming the row (silver, never selected or edited). The register, ROM and RAM grids edit
// their other cells in place; a finished edit or Enter hands the cell's text to the
// owner as a commit, which stores the number and rewrites the cell.
class WordGrid : public QTableView {
    Q_OBJECT
public:
    enum class Kind { Editable, EditableWithMinus, ReadOnly };
    using CellColourRule = std::function<QColor(int row, int column)>;

    WordGrid(int rows, int columns, Kind kind, QWidget* parent = nullptr);

    GridModel& Cells() { return *m_model; }
    const GridModel& Cells() const { return *m_model; }
    void SetRowCount(int rows);
    void SetEditable(bool on);
    bool Editable() const { return m_editable; }
    // The text colour of the value cells; the grids of marks choose it per cell.
    void SetTextColourRule(CellColourRule rule) { m_textColour = std::move(rule); }
    QColor TextColour(int row, int column) const;
    // The background of the value cells, white unless the grid's rule says otherwise.
    void SetBackgroundRule(CellColourRule rule) { m_background = std::move(rule); }
    QColor Background(int row, int column) const;
    QRect CellRect(int row, int column) const;

signals:
    void CellCommitted(int row, int column, const QString& text);
    // A right click on a value cell, for the owner's context menu.
    void CellMenuRequested(int row, int column, const QPoint& globalPosition);
    // Something the background rule reads has changed; the window repaints its grids.
    void BackgroundsChanged();
    // The menu's "Watchpoint auf Adresse…" and "Alle Watchpoints…": the window's dialogs.
    void WatchByAddressRequested();
    void WatchListRequested();
    // The menu's "Wer hat das geschrieben?" on a cell and "Rückwärts bis Haltepunkt".
    void WhoWroteRequested(q5::WatchTarget target);
    void BackToBreakpointRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class GridDelegate;
    static constexpr int NoPendingCommit = -1;  // PendingCommit::Row: no edit waits
    struct PendingCommit {
        int Row = NoPendingCommit;
        int Column = NoPendingCommit;
        QString Text;
    };

    GridModel* m_model;
    Kind m_kind;
    bool m_editable = true;
    CellColourRule m_textColour;
    CellColourRule m_background;
    PendingCommit m_pending;  // an edit that ended, committed once its editor is gone
};
