// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/CasePump.h"

#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"
#include "grading/CaseRun.h"

#include <algorithm>

namespace q5 {

CasePump::CasePump(Machine& machine, const TestCase& testCase)
    : m_machine(machine), m_input(testCase.Input), m_clockEvery(testCase.ClockEvery), m_limit(testCase.Limit)
{
}

std::optional<std::uint64_t> CasePump::NextKeyDue() const
{
    const TimedInput& entry = m_input[m_entry];
    const bool first = m_key == 0;
    switch (entry.When) {
    case TimedInput::Moment::AtOnce: return 0;
    case TimedInput::Moment::After: return first ? m_typedAt + entry.Instructions : 0;
    case TimedInput::Moment::AfterReturn:
        if (m_awaitingReturn) return std::nullopt;
        return m_returnedAt + entry.Instructions;
    case TimedInput::Moment::AfterOutput: break;
    }
    if (!first) return 0;
    return std::nullopt;
}

bool CasePump::OutputShown()
{
    const TerminalText& terminal = m_machine.Terminal;
    if (terminal.Characters == m_seenCharacters && terminal.Lines.size() == m_seenLines &&
        terminal.DroppedLines == m_seenDropped)
        return false;
    m_seenCharacters = terminal.Characters;
    m_seenLines = terminal.Lines.size();
    m_seenDropped = terminal.DroppedLines;
    const QString text = TerminalTextOf(m_machine.Terminal.Lines);
    // A cleared terminal starts afresh: its whole text is new.
    const qsizetype from = text.size() >= m_outputBefore ? m_outputBefore : 0;
    const qsizetype at = text.indexOf(m_input[m_entry].Output, from);
    if (at < 0) return false;
    // The next prompt of the same text is looked for after this one.
    m_outputBefore = at + m_input[m_entry].Output.size();
    return true;
}

std::uint64_t CasePump::InstructionsBeforeEvents()
{
    std::uint64_t budget = m_limit - m_executed;
    if (m_clockEvery) budget = std::min(budget, *m_clockEvery - m_sinceTick);
    if (InputPending()) {
        // Waiting for a count needs no look before it; anything else is looked at after
        // every instruction, so a key goes in as soon as RFI enables interrupts.
        const std::optional<std::uint64_t> due = NextKeyDue();
        budget = std::min<std::uint64_t>(budget, due && *due > m_executed ? *due - m_executed : 1);
    } else if (m_awaitingReturn) {
        budget = std::min<std::uint64_t>(budget, 1);
    }
    m_budget = std::max<std::uint64_t>(budget, 1);
    return m_budget;
}

void CasePump::TypeKeys()
{
    if (m_awaitingReturn && InterruptEnabled(m_machine)) {
        m_awaitingReturn = false;
        m_returnedAt = m_executed;
    }
    if (!InputPending() || !InterruptEnabled(m_machine)) return;
    const TimedInput& entry = m_input[m_entry];
    const std::optional<std::uint64_t> due = NextKeyDue();
    const bool ready = due ? *due <= m_executed : entry.When == TimedInput::Moment::AfterOutput && OutputShown();
    if (!ready) return;
    TerminalKeyRequest(m_machine, entry.Keys[m_key]);
    m_typedAt = m_executed;
    m_seenCharacters = -1;  // the next text waited for may be on the terminal already
    m_awaitingReturn = true;
    if (++m_key == entry.Keys.size()) {
        m_key = 0;
        ++m_entry;
    }
}

void CasePump::ProcessEvents()
{
    // Called only while the machine runs, so the whole budget was executed.
    m_executed += m_budget;
    m_sinceTick += m_budget;
    if (m_executed >= m_limit) {
        m_limitReached = true;
        Stop(m_machine);
        return;
    }
    if (m_clockEvery && m_sinceTick >= *m_clockEvery) {
        m_sinceTick = 0;
        ClockTickRequest(m_machine);
    }
    TypeKeys();
}

}  // namespace q5
