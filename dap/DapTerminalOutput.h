// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace q5 {
struct TerminalText;
}  // namespace q5

// The terminal's text as the protocol's output events want it: only what is new since the
// last Take, the line receiving output included as far as it goes, so a prompt without a
// line feed shows at a stop. What a jump in time brings back was shown before: Resync takes
// the terminal as it stands as already shown.
class DapTerminalOutput {
public:
    explicit DapTerminalOutput(const q5::TerminalText& terminal) : m_terminal(terminal) {}

    void LinesChanged();  // after any change of the terminal
    void LinesDropped(int count);
    void Clearing();  // the terminal is about to be emptied
    void Cleared();
    void Resync();

    // The text gathered since the last call, the output line's new characters included.
    QString Take();

private:
    void GatherUpTo(int end);

    const q5::TerminalText& m_terminal;
    QString m_pending;
    int m_written = 0;        // complete lines of the terminal gathered
    qsizetype m_partial = 0;  // characters of line m_written gathered
};
