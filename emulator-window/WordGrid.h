#pragma once

#include "emulator-window/GridModel.h"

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
    using TextColourRule = std::function<QColor(int row, int column)>;

    WordGrid(int rows, int columns, Kind kind, QWidget* parent = nullptr);

    GridModel& Cells() { return *m_model; }
    const GridModel& Cells() const { return *m_model; }
    void SetRowCount(int rows);
    void SetEditable(bool on);
    bool Editable() const { return m_editable; }
    // The text colour of the value cells; the grids of marks choose it per cell.
    void SetTextColourRule(TextColourRule rule) { m_textColour = std::move(rule); }
    QColor TextColour(int row, int column) const;
    QRect CellRect(int row, int column) const;

signals:
    void CellCommitted(int row, int column, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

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
    TextColourRule m_textColour;
    PendingCommit m_pending;  // an edit that ended, committed once its editor is gone
};
