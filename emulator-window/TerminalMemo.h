// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include <cstdint>
#include <deque>

namespace q5 {
struct TerminalText;
}  // namespace q5

// The terminal `Terminal`: shows the machine's terminal lines. Output arrives a character
// at a time; the memo notes which lines changed and copies them at the next turn of the
// event loop, so a printing program is not slowed down by text layout. A long line is
// shown in several blocks (TerminalBlocks.h), and only the blocks at its changed end are
// replaced; it still reads and copies as one line. Once the machine has dropped old lines,
// the memo drops their blocks too and shows a note above the rest.
// The memo never takes typed text itself: every key goes to the window, which may pass it
// to the program.
class TerminalMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TerminalMemo(const q5::TerminalText& text, QWidget* parent);

    void LineChanged(int index);
    void LinesDropped(int count);
    void Cleared();
    void Reload();  // a back-step changed lines other than the output line: all anew
    void Flush();   // shows the changes now; also run by the event loop after the first one

    // The shown text with a line's blocks joined again: the note, then one text line per
    // terminal line.
    QString Text() const;

    // "RO?": a writable terminal passes typed characters to the program.
    bool Writable() const { return m_writable; }
    void SetWritable(bool on) { m_writable = on; }

signals:
    void KeyDown(int key);
    void KeyPress(char32_t character);  // the first character typed, whole
    void MouseDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void PostFlush();
    void RemoveDroppedBlocks();
    void ShowDroppedNote();
    void ShowChangedLines();
    void ShowLineAgain(int index, qsizetype kept, QTextCursor& cursor);
    void AppendNewLines(QTextCursor& cursor);
    int FirstLineBlock() const { return m_noteShown ? 1 : 0; }
    int FirstBlockOfLine(int index) const;
    int ShownLines() const { return static_cast<int>(m_lineBlocks.size()); }
    QString TextBetween(int from, int to) const;

    const q5::TerminalText& m_text;
    bool m_writable = false;
    bool m_flushPosted = false;
    bool m_clearPending = false;
    bool m_noteShown = false;        // block 0 holds the dropped-lines note
    std::int64_t m_noteCount = 0;    // the count the note shows
    std::deque<int> m_lineBlocks;    // per line of m_text the document holds: its blocks
    qsizetype m_lastLineLength = 0;  // characters of the last line the document holds
    int m_droppedPending = 0;        // lines dropped by the machine since the last flush
    // Only the output line changes and lines are added only at the end, so the changes
    // since the last flush are the lines from this one on; counted with the dropped lines,
    // so a drop does not move it.
    static constexpr std::int64_t NothingChanged = -1;
    std::int64_t m_firstChanged = NothingChanged;
    // The output line changes only at its end: its first m_keptCharacters are as shown.
    qsizetype m_keptCharacters = 0;
};

// The note above the lines once older ones were dropped.
QString DroppedLinesNote(std::int64_t count);
