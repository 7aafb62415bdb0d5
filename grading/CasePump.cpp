// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/CasePump.h"

#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"
#include "grading/CaseRun.h"

#include <algorithm>

namespace q5 {

CasePump::CasePump(Machine& machine, const TestCase& testCase)
    : m_machine(machine), m_input(testCase.Input), m_clockEvery(testCase.ClockEvery), m_limit(testCase.Limit),
      m_start(machine.Executed)
{
}

std::uint64_t CasePump::Count() const { return m_machine.Executed - m_start; }

std::optional<std::uint64_t> CasePump::NextKeyDue() const
{
    const TimedInput& entry = m_input[m_state.Entry];
    const bool first = m_state.Key == 0;
    switch (entry.When) {
    case TimedInput::Moment::AtOnce: return 0;
    case TimedInput::Moment::After: return first ? m_state.TypedAt + entry.Instructions : 0;
    case TimedInput::Moment::AfterReturn:
        if (m_state.AwaitingReturn) return std::nullopt;
        return m_state.ReturnedAt + entry.Instructions;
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
    const qsizetype from = text.size() >= m_state.OutputBefore ? m_state.OutputBefore : 0;
    const qsizetype at = text.indexOf(m_input[m_state.Entry].Output, from);
    if (at < 0) return false;
    // The next prompt of the same text is looked for after this one.
    m_state.OutputBefore = at + m_input[m_state.Entry].Output.size();
    return true;
}

std::uint64_t CasePump::Budget(std::uint64_t count) const
{
    std::uint64_t budget = count < m_limit ? m_limit - count : m_state.LimitReached ? ~std::uint64_t{0} : 1;
    if (m_clockEvery) budget = std::min(budget, *m_clockEvery - count % *m_clockEvery);
    if (InputPending()) {
        // Waiting for a count needs no look before it; anything else is looked at after
        // every instruction, so a key goes in as soon as RFI enables interrupts.
        const std::optional<std::uint64_t> due = NextKeyDue();
        budget = std::min<std::uint64_t>(budget, due && *due > count ? *due - count : 1);
    } else if (m_state.AwaitingReturn) {
        budget = std::min<std::uint64_t>(budget, 1);
    }
    return std::max<std::uint64_t>(budget, 1);
}

std::uint64_t CasePump::InstructionsBeforeEvents() { return Budget(Count()); }

void CasePump::Restore(const CaseInputState& state)
{
    m_state = state;
    m_seenCharacters = -1;  // the terminal may be another one now
}

void CasePump::TypeKeys(std::uint64_t count)
{
    if (m_state.AwaitingReturn && InterruptEnabled(m_machine)) {
        m_state.AwaitingReturn = false;
        m_state.ReturnedAt = count;
    }
    if (!InputPending() || !InterruptEnabled(m_machine)) return;
    const TimedInput& entry = m_input[m_state.Entry];
    const std::optional<std::uint64_t> due = NextKeyDue();
    const bool ready = due ? *due <= count : entry.When == TimedInput::Moment::AfterOutput && OutputShown();
    if (!ready) return;
    Type(entry.Keys[m_state.Key]);
    m_state.TypedAt = count;
    m_seenCharacters = -1;  // the next text waited for may be on the terminal already
    m_state.AwaitingReturn = true;
    if (++m_state.Key == entry.Keys.size()) {
        m_state.Key = 0;
        ++m_state.Entry;
    }
}

void CasePump::Look(std::uint64_t count)
{
    // The limit ends the case once, where the grader ends its run; a run on from there in
    // the emulator window goes on without one.
    if (count >= m_limit && !m_state.LimitReached) {
        m_state.LimitReached = true;
        ReachLimit();
        return;
    }
    if (m_clockEvery && count % *m_clockEvery == 0) Tick();
    TypeKeys(count);
}

// Called only while the machine runs, so the whole batch was executed.
void CasePump::ProcessEvents() { Look(Count()); }

void CasePump::ReachLimit() { Stop(m_machine); }

void CasePump::Tick() { ClockTickRequest(m_machine); }

void CasePump::Type(std::uint8_t key) { TerminalKeyRequest(m_machine, key); }

}  // namespace q5
