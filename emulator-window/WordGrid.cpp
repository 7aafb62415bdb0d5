// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/WordGrid.h"

#include "emulator-window/CellEditor.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace q5;

namespace {

// Draws the grids and turns finished edits into commits for the owner. In the editable kinds
// GridDelegate creates a CellEditor, and on commit writes its text to the model and parks it in
// m_pending; closeEditor then emits CellCommitted from there. Enter without an open editor skips
// that path and commits the model's text straight from keyPressEvent. Read-only grids get no
// GridDelegate, so they neither edit nor use the colour rules when painting.
constexpr int CellWidth = 60;
constexpr int CellHeight = 20;
constexpr int TextInset = 2;  // the text's top-left corner from the cell's
const QColor FixedColumnColour(192, 192, 192);

// AnyKeyPressed lets typing open an editor, which is why keyPressEvent has to filter out
// unsuitable characters first.
const QAbstractItemView::EditTriggers EditingTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

}  // namespace

// Paints the cells as the machine's grids look and creates the in-place editor.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(WordGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The minus sign depends on the same kind test as in keyPressEvent; both must agree, or a
        // key could open an editor that refuses it.
        return new CellEditor(m_grid->m_kind == WordGrid::Kind::EditableWithMinus, parent);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The cast holds because createEditor makes no other type of editor.
        auto* cellEditor = static_cast<CellEditor*>(editor);
        // Without a due commit neither the model nor m_pending changes, so closeEditor emits
        // nothing.
        if (!cellEditor->CommitDue()) return;
        m_grid->m_model->SetText(index.row(), index.column(), cellEditor->text());
        m_grid->m_pending = {index.row(), index.column(), cellEditor->text()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool fixed = index.column() == 0;
        painter->fillRect(option.rect, fixed ? FixedColumnColour : m_grid->Background(index.row(), index.column()));
        if (!fixed && (option.state & QStyle::State_Selected)) {
            painter->setPen(option.palette.color(QPalette::Highlight));
            // A one-pixel outline covers one pixel more than the given width and height, hence the
            // -1: a cell 10 wide is drawn as 9 and covers pixels 0 to 9. The inner frame below
            // starts one pixel further in and therefore takes off 2.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        // The cell that typing goes to gets a double frame, selected or not: Ctrl+Home,
        // Ctrl+End and Ctrl with the arrows move it without selecting.
        if (!fixed && (option.state & QStyle::State_HasFocus)) {
            painter->setPen(option.palette.color(QPalette::Highlight));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
        painter->setPen(fixed ? QColor(Qt::black) : m_grid->TextColour(index.row(), index.column()));
        painter->drawText(option.rect.adjusted(TextInset, TextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          m_grid->m_model->Text(index.row(), index.column()));
    }

private:
    WordGrid* m_grid;
};

WordGrid::WordGrid(int rows, int columns, Kind kind, QWidget* parent)
    : QTableView(parent), m_model(new GridModel(rows, columns, this)), m_kind(kind)
{
    setModel(m_model);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        // A style's own minimum can exceed the small cell height, so it is lowered before the
        // default sizes are set.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(CellWidth);
    verticalHeader()->setDefaultSectionSize(CellHeight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setTabKeyNavigation(false);  // Tab moves on to the next control
    if (kind == Kind::ReadOnly) {
        // The MMU grid keeps the usual look and refuses every selection.
        m_model->SetSelectable(false);
        setSelectionMode(NoSelection);
        setEditTriggers(NoEditTriggers);
        // Stays false, since SetEditable ignores this kind.
        m_editable = false;
        return;
    }
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(ExtendedSelection);
    setEditTriggers(EditingTriggers);
}

void WordGrid::SetRowCount(int rows) { m_model->SetRowCount(rows); }

// Changes only which actions open an editor. Enter on a value cell still emits CellCommitted while
// editing is off.
void WordGrid::SetEditable(bool on)
{
    if (m_kind == Kind::ReadOnly) return;
    m_editable = on;
    setEditTriggers(on ? EditingTriggers : NoEditTriggers);
}

QColor WordGrid::TextColour(int row, int column) const
{
    return m_textColour ? m_textColour(row, column) : QColor(Qt::black);
}

QColor WordGrid::Background(int row, int column) const
{
    return m_background ? m_background(row, column) : QColor(Qt::white);
}

// In viewport coordinates, so the result shifts when the grid scrolls.
QRect WordGrid::CellRect(int row, int column) const { return visualRect(m_model->index(row, column)); }

void WordGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter commits the current cell whether anything was typed or not, also while the
    // machine runs; an open editor commits through its own Enter instead.
    if (enter && state() != EditingState && m_kind != Kind::ReadOnly && current.isValid() && current.column() > 0)
        emit CellCommitted(current.row(), current.column(), m_model->Text(current.row(), current.column()));
    // A character the cells cannot hold neither opens the editor nor reaches it.
    const QString text = event->text();
    // Arrow keys have no text and Ctrl+C gives a control character that fails isPrint, so both
    // pass on to the view.
    if (!enter && m_kind != Kind::ReadOnly && text.size() == 1 && text[0].isPrint() &&
        !CellEditor::Accepts(text[0], m_kind == Kind::EditableWithMinus)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void WordGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class goes first, so that the owner rewrites the cell with the editor already
    // closed. The hint may move the current cell here, which is why m_pending carries its own row
    // and column.
    QTableView::closeEditor(editor, hint);
    if (m_pending.Row == NoPendingCommit) return;
    const PendingCommit pending = m_pending;
    // Emptied before the signal: if a slot leads back into closeEditor, the same edit is not
    // committed twice.
    m_pending = {};
    emit CellCommitted(pending.Row, pending.Column, pending.Text);
}

void WordGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex cell = indexAt(event->pos());
    // Empty space beyond the cells gives an invalid index, and column 0 only names the row;
    // neither asks for a menu.
    if (!cell.isValid() || cell.column() == 0) return;
    emit CellMenuRequested(cell.row(), cell.column(), event->globalPos());
    event->accept();
}
