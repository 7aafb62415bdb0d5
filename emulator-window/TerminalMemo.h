#pragma once

#include <QPlainTextEdit>

#include <vector>

struct TerminalText;

// The terminal `Terminal`: shows the machine's terminal lines. Output arrives a character
// at a time; the memo notes which lines changed and copies them at the next turn of the
// event loop, so a printing program is not slowed down by text layout. The memo never
// takes typed text itself: every key goes to the window, which may pass it to the program.
class TerminalMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TerminalMemo(const TerminalText& text, QWidget* parent);

    void LineChanged(int index);
    void Cleared();
    void Flush();  // shows the changes now; also run by the event loop after the first one

    // "RO?": a writable terminal passes typed characters to the program.
    bool Writable() const { return m_writable; }
    void SetWritable(bool on) { m_writable = on; }

signals:
    void KeyDown(int key);
    void KeyPress(QChar character);
    void MouseDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PostFlush();

    const TerminalText& m_text;
    bool m_writable = false;
    bool m_flushPosted = false;
    bool m_clearPending = false;
    int m_shownLines = 0;      // lines of m_text the document holds
    std::vector<int> m_changed;
};
