// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TerminalStream.h"

#include "cli/OutputLine.h"
#include "emulator/Terminal.h"
#include "emulator/TerminalText.h"

#include <algorithm>

using namespace q5;

// Writes terminal lines once each by keeping m_written as the index of the next one to write.
// WriteUpTo moves it forward, and Clearing must run while the lines still exist, Cleared after
// they are gone.
void TerminalStream::LinesChanged() { WriteUpTo(CompletedTerminalLines(m_terminal)); }

// Lines leave at the front, so the index moves back with them: with 10 written and 3 dropped, the
// next line is at index 7.
void TerminalStream::LinesDropped(int count)
{
    // The terminal drops only complete lines, and it reports each new line first.
    m_written = std::max(m_written - count, 0);
}

void TerminalStream::Clearing() { WriteUpTo(static_cast<int>(m_terminal.Lines.size())); }

void TerminalStream::Cleared() { m_written = 0; }

void TerminalStream::Flush()
{
    if (!m_unflushed) return;
    m_out.flush();
    m_unflushed = false;
}

void TerminalStream::Finish()
{
    WriteUpTo(static_cast<int>(m_terminal.Lines.size()));
    Flush();
}

void TerminalStream::WriteUpTo(int end)
{
    for (; m_written < end; ++m_written) {
        WriteLine(m_out, m_terminal.Lines[static_cast<std::size_t>(m_written)]);
        m_unflushed = true;
    }
}
