// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapTerminalOutput.h"

#include "emulator/Terminal.h"
#include "emulator/TerminalText.h"

#include <algorithm>

using namespace q5;

// Turns the growing terminal text into a stream of characters not yet sent. Completed lines move
// into m_pending and advance m_written, while m_partial marks how much of the line at m_written
// was already taken, so that part is not sent again. Clearing has to run before the terminal is
// emptied, because it still reads the lines, and Cleared afterwards.
void DapTerminalOutput::LinesChanged() { GatherUpTo(CompletedTerminalLines(m_terminal)); }

void DapTerminalOutput::LinesDropped(int count)
{
    // The terminal drops only complete lines, and it reports each new line first.
    m_written = std::max(m_written - count, 0);
}

void DapTerminalOutput::Clearing() { GatherUpTo(static_cast<int>(m_terminal.Lines.size())); }

void DapTerminalOutput::Cleared()
{
    m_written = 0;
    m_partial = 0;
}

void DapTerminalOutput::Resync()
{
    m_written = CompletedTerminalLines(m_terminal);
    const auto lines = static_cast<int>(m_terminal.Lines.size());
    m_partial = m_written < lines ? m_terminal.Lines[static_cast<std::size_t>(m_written)].size() : 0;
}

QString DapTerminalOutput::Take()
{
    const auto lines = static_cast<int>(m_terminal.Lines.size());
    if (m_written < lines) {
        const QString& line = m_terminal.Lines[static_cast<std::size_t>(m_written)];
        if (line.size() > m_partial) {
            m_pending += line.mid(m_partial);
            m_partial = line.size();
        }
    }
    return std::exchange(m_pending, QString());
}

void DapTerminalOutput::GatherUpTo(int end)
{
    for (; m_written < end; ++m_written) {
        // When "ab" was already taken and the line ends as "abc", only "c" and the line feed are
        // added.
        m_pending += m_terminal.Lines[static_cast<std::size_t>(m_written)].mid(m_partial);
        m_pending += u'\n';
        m_partial = 0;
    }
}
