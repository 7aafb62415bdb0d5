// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunEvents.h"

#include "cli/OutputLine.h"
#include "cli/RunTrace.h"
#include "cli/TerminalStream.h"
#include "emulator/RunControl.h"
#include "emulator/TerminalKeys.h"

#include <QString>

#include <algorithm>

using namespace q5;

namespace {

constexpr std::uint8_t LineFeed = '\n';
// About a few milliseconds of a run: how late a completed terminal line may reach stdout.
constexpr std::uint64_t FlushEvery = std::uint64_t{1} << 20;
// A trace reads the journal this often, so that even instructions that each drop a long
// terminal line stay far below the journal's bound.
constexpr std::uint64_t TraceEvery = 256;

// A line feed in --input is the Enter key.
ScriptedEvents RunEvents(const RunSettings& settings)
{
    ScriptedEvents events{settings.Input, settings.ClockEvery, settings.MaxSteps};
    std::replace(events.Input.begin(), events.Input.end(), LineFeed, EnterKeyCode);
    return events;
}

}  // namespace

void RunView::MessageAdded(const QString& line) { WriteLine(m_err, line); }

void RunView::ShowMessageBox(const QString& text) { WriteLine(m_err, text); }

void RunView::TerminalClearing() { m_terminal.Clearing(); }

void RunView::TerminalCleared() { m_terminal.Cleared(); }

void RunView::TerminalLineChanged(int /*index*/) { m_terminal.LinesChanged(); }

void RunView::TerminalLinesDropped(int count) { m_terminal.LinesDropped(count); }

RunEventPump::RunEventPump(Machine& machine, const RunSettings& settings, TerminalStream& terminal, RunTrace* trace)
    : ScriptedEventPump(machine, RunEvents(settings), trace ? TraceEvery : FlushEvery), m_machine(machine),
      m_terminal(terminal), m_trace(trace)
{
}

void RunEventPump::ProcessEvents()
{
    // Before the requests: what they record belongs to the next instruction.
    if (m_trace) m_trace->Drain(m_machine);
    m_terminal.Flush();
    // Running on would only fill the file's folder further and lose the trace anyway.
    if (m_trace && m_trace->Failed()) {
        Stop(m_machine);
        return;
    }
    ScriptedEventPump::ProcessEvents();
}
