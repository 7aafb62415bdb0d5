#include "cli/RunEvents.h"

#include "cli/OutputLine.h"
#include "cli/TerminalStream.h"
#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"
#include "emulator/TerminalKeys.h"

#include <QString>

#include <algorithm>

using namespace q5;

namespace {

constexpr std::uint8_t LineFeed = '\n';
// About a few milliseconds of a run: how late a completed terminal line may reach stdout.
constexpr std::uint64_t FlushEvery = std::uint64_t{1} << 20;

}  // namespace

void RunView::MessageAdded(const QString& line)
{
    WriteLine(m_err, line);
}

void RunView::ShowMessageBox(const QString& text)
{
    WriteLine(m_err, text);
}

void RunView::TerminalCleared() { m_terminal.Cleared(); }

void RunView::TerminalLineChanged(int /*index*/) { m_terminal.LinesChanged(); }

void RunView::TerminalLinesDropped(int count) { m_terminal.LinesDropped(count); }

RunEventPump::RunEventPump(Machine& machine, const RunSettings& settings, TerminalStream& terminal)
    : m_machine(machine), m_settings(settings), m_terminal(terminal)
{
}

std::uint64_t RunEventPump::InstructionsBeforeEvents()
{
    std::uint64_t budget = std::min(m_settings.MaxSteps - m_executed, FlushEvery);
    if (m_settings.ClockEvery) budget = std::min(budget, *m_settings.ClockEvery - m_sinceTick);
    // Waiting input goes in as soon as RFI enables interrupts, so look after every instruction.
    if (m_nextInput < m_settings.Input.size()) budget = std::min<std::uint64_t>(budget, 1);
    m_budget = budget;
    return budget;
}

void RunEventPump::ProcessEvents()
{
    // The pump is called only while the machine runs, so the whole budget was executed.
    m_executed += m_budget;
    m_sinceTick += m_budget;
    m_terminal.Flush();
    if (m_executed >= m_settings.MaxSteps) {
        m_stepLimitReached = true;
        Stop(m_machine);
        return;
    }
    if (m_settings.ClockEvery && m_sinceTick >= *m_settings.ClockEvery) {
        m_sinceTick = 0;
        ClockTickRequest(m_machine);
    }
    if (m_nextInput < m_settings.Input.size() && InterruptEnabled(m_machine)) {
        const std::uint8_t code = m_settings.Input[m_nextInput++];
        TerminalKeyRequest(m_machine, code == LineFeed ? EnterKeyCode : code);
    }
}
