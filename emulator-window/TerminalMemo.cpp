#include "emulator-window/TerminalMemo.h"

#include "emulator/TerminalText.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QTextBlock>

#include <algorithm>

TerminalMemo::TerminalMemo(const TerminalText& text, QWidget* parent) : QPlainTextEdit(parent), m_text(text)
{
    setObjectName(QStringLiteral("Terminal"));
    // Read-only for Qt in every case: what the user types is the program's input, not text.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);  // Tab leaves the terminal instead of reaching the program
}

void TerminalMemo::LineChanged(int index)
{
    if (m_changed.empty() || m_changed.back() != index) m_changed.push_back(index);
    PostFlush();
}

void TerminalMemo::Cleared()
{
    m_clearPending = true;
    m_changed.clear();
    PostFlush();
}

void TerminalMemo::PostFlush()
{
    if (m_flushPosted) return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(this, &TerminalMemo::Flush, Qt::QueuedConnection);
}

void TerminalMemo::Flush()
{
    m_flushPosted = false;
    if (m_clearPending) {
        clear();
        m_shownLines = 0;
        m_clearPending = false;
    }
    std::sort(m_changed.begin(), m_changed.end());
    m_changed.erase(std::unique(m_changed.begin(), m_changed.end()), m_changed.end());
    QTextCursor last;
    for (const int index : m_changed) {
        if (index >= static_cast<int>(m_text.Lines.size())) continue;
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        // An empty document already holds the block of line 0.
        for (; m_shownLines <= index; ++m_shownLines)
            if (m_shownLines > 0) cursor.insertBlock();
        cursor = QTextCursor(document()->findBlockByNumber(index));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(m_text.Lines[static_cast<std::size_t>(index)]);
        last = cursor;
    }
    m_changed.clear();
    if (!last.isNull()) {
        // The line that received output comes into view, as on a real terminal.
        setTextCursor(last);
        ensureCursorVisible();
    }
}

void TerminalMemo::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    emit KeyDown(event->key());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && !event->text().isEmpty()) emit KeyPress(event->text().at(0));
}

void TerminalMemo::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit MouseDown();
}

// The second press of a double click reaches Qt as a double-click event, not as a press;
// it is a press all the same, so the writable terminal's caret does not stay in the word
// that Qt selects.
void TerminalMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit MouseDown();
}
