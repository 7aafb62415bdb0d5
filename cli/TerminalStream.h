// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

namespace q5 {
struct TerminalText;
}  // namespace q5

// Writes q5 run's terminal to stdout as a log, line by line, each line once it can no longer
// change (the output has moved on to a later line), so a run that is killed or times out
// still leaves what it printed. Before a clear, and at the end, it writes the lines not
// written yet, the output line included even when it is empty: so a run prints every line
// the terminal ever held, each once and followed by a line feed, and since every line the
// scrollback drops was complete, none is lost.
class TerminalStream {
public:
    TerminalStream(const q5::TerminalText& terminal, std::ostream& out) : m_terminal(terminal), m_out(out) {}

    void LinesChanged();  // after any change of the terminal
    void LinesDropped(int count);
    void Clearing();  // the terminal is about to be emptied
    void Cleared();
    void Flush();  // passes the written lines on, if any are waiting
    void Finish();

private:
    void WriteUpTo(int end);

    const q5::TerminalText& m_terminal;
    std::ostream& m_out;
    int m_written = 0;  // lines of m_terminal.Lines already written
    bool m_unflushed = false;
};
