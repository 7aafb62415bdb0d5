// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/TerminalMemo.h"

#include "emulator-window/TerminalBlocks.h"
#include "emulator/TerminalText.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QStringList>
#include <QTextBlock>

#include <algorithm>

using namespace q5;

namespace {

// Characters the document takes as the end of a block would split a terminal line in two.
QString ShownText(QStringView text)
{
    constexpr char16_t BlockBreaks[] = {u'\n', u'\r', 0x2029, 0xFDD0, 0xFDD1};
    QString shown = text.toString();
    for (const char16_t breakCharacter : BlockBreaks) shown.replace(QChar(breakCharacter), QChar::ReplacementCharacter);
    return shown;
}

// Adds the blocks of `line` from `start` (where a block starts) on; returns how many.
int AddBlocks(const QString& line, qsizetype start, QStringList& blocks)
{
    int count = 0;
    do {
        const qsizetype end = TerminalBlocks::BlockEnd(line, start);
        blocks.append(ShownText(QStringView(line).mid(start, end - start)));
        start = end;
        ++count;
    } while (start < line.size());
    return count;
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
    const qsizetype length = m_text.Lines[static_cast<std::size_t>(index)].size();
    // A change appends to the end of the line or takes characters from its end, so of the
    // shown line the characters before the shortest length it had since stay as they are.
    if (m_firstChanged == NothingChanged || line < m_firstChanged) {
        m_firstChanged = line;
        m_keptCharacters = length;
    } else if (line == m_firstChanged) {
        m_keptCharacters = std::min(m_keptCharacters, length);
    }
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

void TerminalMemo::PostFlush()
{
    if (m_flushPosted) return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(this, &TerminalMemo::Flush, Qt::QueuedConnection);
}

void TerminalMemo::Flush()
{
    if (!m_flushPosted) return;  // shown already: a posted flush after a direct one
    m_flushPosted = false;
    if (m_clearPending) {
        // Bounded by the machine's scrollback, so this stays quick.
        clear();
        m_lineBlocks.clear();
        m_lastLineLength = 0;
        m_noteShown = false;
        m_noteCount = 0;
        m_clearPending = false;
    }
    RemoveDroppedBlocks();
    ShowDroppedNote();
    ShowChangedLines();
}

int TerminalMemo::FirstBlockOfLine(int index) const
{
    // Called for the lines at the end, where output goes: counted from there.
    int blocksFromIt = 0;
    for (int line = index; line < ShownLines(); ++line) blocksFromIt += m_lineBlocks[static_cast<std::size_t>(line)];
    return document()->blockCount() - blocksFromIt;
}

void TerminalMemo::RemoveDroppedBlocks()
{
    // Lines dropped before the memo showed them have no block.
    const int removed = std::min(m_droppedPending, ShownLines());
    m_droppedPending = 0;
    if (removed == 0) return;
    int removedBlocks = 0;
    for (int line = 0; line < removed; ++line) removedBlocks += m_lineBlocks[static_cast<std::size_t>(line)];
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    if (removed < ShownLines()) {
        cursor.setPosition(doc->findBlockByNumber(FirstLineBlock()).position());
        cursor.setPosition(doc->findBlockByNumber(FirstLineBlock() + removedBlocks).position(),
                           QTextCursor::KeepAnchor);
    } else if (m_noteShown) {
        const QTextBlock note = doc->firstBlock();
        cursor.setPosition(note.position() + note.length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        cursor.select(QTextCursor::Document);
    }
    cursor.removeSelectedText();
    m_lineBlocks.erase(m_lineBlocks.begin(), m_lineBlocks.begin() + removed);
    if (m_lineBlocks.empty()) m_lastLineLength = 0;
}

void TerminalMemo::ShowDroppedNote()
{
    if (m_text.DroppedLines == 0 || (m_noteShown && m_noteCount == m_text.DroppedLines)) return;
    QTextCursor cursor(document());
    if (m_noteShown) {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else if (ShownLines() > 0) {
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
    const std::int64_t firstChanged = m_firstChanged - m_text.DroppedLines;
    const int first = static_cast<int>(std::max<std::int64_t>(firstChanged, 0));
    m_firstChanged = NothingChanged;
    if (first >= lineCount) return;
    QTextCursor cursor(document());
    // Lines the document holds get their new text one by one; of the last one, which
    // received the output, only the blocks at its changed end ...
    const int shownChanged = std::min(lineCount, ShownLines());
    for (int index = first; index < shownChanged; ++index) {
        const bool keepsItsStart = index == firstChanged && index == ShownLines() - 1;
        ShowLineAgain(index, keepsItsStart ? std::min(m_keptCharacters, m_lastLineLength) : 0, cursor);
    }
    // ... the new ones come in one insertion.
    AppendNewLines(cursor);
    // The line that received output comes into view, as on a real terminal.
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Replaces the blocks of line `index` after those that lie in its first `kept` characters.
void TerminalMemo::ShowLineAgain(int index, qsizetype kept, QTextCursor& cursor)
{
    const QString& line = m_text.Lines[static_cast<std::size_t>(index)];
    int& blocks = m_lineBlocks[static_cast<std::size_t>(index)];
    const int firstBlock = FirstBlockOfLine(index);
    int keptBlocks = 0;
    qsizetype start = 0;
    for (; TerminalBlocks::BlockIsKept(start, kept); ++keptBlocks) start = TerminalBlocks::BlockEnd(line, start);
    QTextDocument* doc = document();
    const QTextBlock last = doc->findBlockByNumber(firstBlock + blocks - 1);
    cursor.setPosition(doc->findBlockByNumber(firstBlock + keptBlocks).position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QStringList shown;
    blocks = keptBlocks + AddBlocks(line, start, shown);
    cursor.insertText(shown.join(u'\n'));
    if (index == ShownLines() - 1) m_lastLineLength = line.size();
}

// A line feed starts a block. An empty document already holds the block of the first line.
void TerminalMemo::AppendNewLines(QTextCursor& cursor)
{
    const int lineCount = static_cast<int>(m_text.Lines.size());
    if (ShownLines() >= lineCount) return;
    QStringList added;
    if (FirstLineBlock() + ShownLines() > 0) added.append(QString());
    for (int index = ShownLines(); index < lineCount; ++index)
        m_lineBlocks.push_back(AddBlocks(m_text.Lines[static_cast<std::size_t>(index)], 0, added));
    m_lastLineLength = m_text.Lines.back().size();
    cursor = QTextCursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(added.join(u'\n'));
}

// Walks the blocks from the note on; a block that continues a line joins it unbroken.
QString TerminalMemo::TextBetween(int from, int to) const
{
    QString text;
    int line = -1;             // the note, if shown, counts as a line of one block
    int blocksLeftInLine = 0;  // of `line` after the current block
    for (QTextBlock block = document()->firstBlock(); block.isValid() && block.position() <= to; block = block.next()) {
        bool startsALine = true;
        if (blocksLeftInLine > 0) {
            --blocksLeftInLine;
            startsALine = false;
        } else if (!(m_noteShown && block.blockNumber() == 0)) {
            ++line;
            if (line < ShownLines()) blocksLeftInLine = m_lineBlocks[static_cast<std::size_t>(line)] - 1;
        }
        const int blockEnd = block.position() + block.length() - 1;
        if (blockEnd < from) continue;
        if (startsALine && block.position() > from) text += u'\n';
        const int begin = std::max(from, block.position());
        text += block.text().mid(begin - block.position(), std::min(to, blockEnd) - begin);
    }
    return text;
}

QString TerminalMemo::Text() const { return TextBetween(0, document()->characterCount() - 1); }

QMimeData* TerminalMemo::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    auto* mime = new QMimeData;
    mime->setText(TextBetween(selection.selectionStart(), selection.selectionEnd()));
    return mime;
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
