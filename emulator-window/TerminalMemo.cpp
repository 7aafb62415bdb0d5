#include "emulator-window/TerminalMemo.h"

#include "emulator/TerminalText.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QStringList>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

using namespace q5;

namespace {

// Each change of a line lays out and paints all of it again, so a line that grows by a few
// characters a round would cost more and more. From this length on, the memo waits after
// showing the output line ten times as long as showing it took (at least 40 ms), so that
// the terminal never takes more than a tenth of a printing program's time.
constexpr qsizetype LongLine = 2048;
constexpr qint64 ShortestLongLinePause = 40;
constexpr qint64 LongLinePauseFactor = 10;

// Characters the document takes as the end of a block would split a terminal line in two.
QString ShownText(const QString& line)
{
    constexpr char16_t BlockBreaks[] = {u'\n', u'\r', 0x2029, 0xFDD0, 0xFDD1};
    QString shown = line;
    for (const char16_t breakCharacter : BlockBreaks) shown.replace(QChar(breakCharacter), QChar::ReplacementCharacter);
    return shown;
}

}  // namespace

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
    const std::int64_t line = m_text.DroppedLines + index;
    if (m_firstChanged == NothingChanged || line < m_firstChanged) m_firstChanged = line;
    PostFlush();
}

void TerminalMemo::LinesDropped(int count)
{
    m_droppedPending += count;
    PostFlush();
}

void TerminalMemo::Cleared()
{
    m_clearPending = true;
    m_firstChanged = NothingChanged;
    m_droppedPending = 0;
    PostFlush();
}

void TerminalMemo::Reload()
{
    Cleared();
    if (!m_text.Lines.empty()) LineChanged(0);
}

bool TerminalMemo::OutputLineIsLong() const
{
    const int line = m_text.TerminalLine;
    return line >= 0 && line < static_cast<int>(m_text.Lines.size()) &&
        m_text.Lines[static_cast<std::size_t>(line)].size() >= LongLine;
}

void TerminalMemo::PostFlush()
{
    if (m_flushPosted) return;
    m_flushPosted = true;
    const qint64 wait = m_sinceFlush.isValid() ? m_longLinePause - m_sinceFlush.elapsed() : 0;
    if (wait > 0 && OutputLineIsLong())
        QTimer::singleShot(static_cast<int>(wait), this, &TerminalMemo::Flush);
    else
        QMetaObject::invokeMethod(this, &TerminalMemo::Flush, Qt::QueuedConnection);
}

void TerminalMemo::Flush()
{
    if (!m_flushPosted) return;  // shown already: a posted flush after a direct one
    m_flushPosted = false;
    QElapsedTimer cost;
    cost.start();
    if (m_clearPending) {
        // Bounded by the machine's scrollback, so this stays quick.
        clear();
        m_shownLines = 0;
        m_noteShown = false;
        m_noteCount = 0;
        m_clearPending = false;
    }
    RemoveDroppedBlocks();
    ShowDroppedNote();
    ShowChangedLines();
    m_longLinePause = 0;
    if (OutputLineIsLong()) {
        viewport()->repaint();  // now, so that its cost is measured with the rest
        m_longLinePause = std::max(ShortestLongLinePause, LongLinePauseFactor * cost.elapsed());
    }
    m_sinceFlush.start();
}

void TerminalMemo::RemoveDroppedBlocks()
{
    // Lines dropped before the memo showed them have no block.
    const int removed = std::min(m_droppedPending, m_shownLines);
    m_droppedPending = 0;
    if (removed == 0) return;
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    if (removed < m_shownLines) {
        cursor.setPosition(doc->findBlockByNumber(FirstLineBlock()).position());
        cursor.setPosition(doc->findBlockByNumber(FirstLineBlock() + removed).position(), QTextCursor::KeepAnchor);
    } else if (m_noteShown) {
        const QTextBlock note = doc->firstBlock();
        cursor.setPosition(note.position() + note.length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        cursor.select(QTextCursor::Document);
    }
    cursor.removeSelectedText();
    m_shownLines -= removed;
}

void TerminalMemo::ShowDroppedNote()
{
    if (m_text.DroppedLines == 0 || (m_noteShown && m_noteCount == m_text.DroppedLines)) return;
    QTextCursor cursor(document());
    if (m_noteShown) {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else if (m_shownLines > 0) {
        // Split off an empty first block above the lines.
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
    }
    cursor.insertText(DroppedLinesNote(m_text.DroppedLines));
    m_noteShown = true;
    m_noteCount = m_text.DroppedLines;
}

void TerminalMemo::ShowChangedLines()
{
    if (m_firstChanged == NothingChanged) return;
    const int lineCount = static_cast<int>(m_text.Lines.size());
    const int first = static_cast<int>(std::max<std::int64_t>(m_firstChanged - m_text.DroppedLines, 0));
    m_firstChanged = NothingChanged;
    if (first >= lineCount) return;
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    // Lines the document holds get their new text one by one ...
    for (int index = first; index < std::min(lineCount, m_shownLines); ++index) {
        cursor = QTextCursor(doc->findBlockByNumber(FirstLineBlock() + index));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(ShownText(m_text.Lines[static_cast<std::size_t>(index)]));
    }
    // ... the new ones come in one insertion: a line feed starts a block. An empty
    // document already holds the block of the first line.
    if (m_shownLines < lineCount) {
        QStringList added;
        if (FirstLineBlock() + m_shownLines > 0) added.append(QString());
        for (int index = m_shownLines; index < lineCount; ++index)
            added.append(ShownText(m_text.Lines[static_cast<std::size_t>(index)]));
        cursor = QTextCursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(added.join(u'\n'));
        m_shownLines = lineCount;
    }
    // The line that received output comes into view, as on a real terminal.
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TerminalMemo::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    emit KeyDown(event->key());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && !event->text().isEmpty()) emit KeyPress(event->text().toUcs4().constFirst());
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

QString DroppedLinesNote(std::int64_t count)
{
    if (count == 1) return QStringLiteral("[1 ältere Zeile verworfen]");
    return QStringLiteral("[%1 ältere Zeilen verworfen]").arg(count);
}
