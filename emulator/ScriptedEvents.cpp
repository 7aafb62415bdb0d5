// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/ScriptedEvents.h"

#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"

#include <algorithm>
#include <utility>

namespace q5 {

ScriptedEventPump::ScriptedEventPump(Machine& machine, ScriptedEvents events, std::uint64_t mostPerCall)
    : m_machine(machine), m_events(std::move(events)), m_mostPerCall(mostPerCall)
{
}

std::uint64_t ScriptedEventPump::InstructionsBeforeEvents()
{
    std::uint64_t budget = std::min(m_events.Limit - m_executed, m_mostPerCall);
    if (m_events.ClockEvery) budget = std::min(budget, *m_events.ClockEvery - m_sinceTick);
    // Waiting input goes in as soon as RFI enables interrupts, so look after every instruction.
    if (m_nextInput < m_events.Input.size()) budget = std::min<std::uint64_t>(budget, 1);
    m_budget = budget;
    return budget;
}

void ScriptedEventPump::ProcessEvents()
{
    // Called only while the machine runs, so the whole budget was executed.
    m_executed += m_budget;
    m_sinceTick += m_budget;
    if (m_executed >= m_events.Limit) {
        m_limitReached = true;
        Stop(m_machine);
        return;
    }
    if (m_events.ClockEvery && m_sinceTick >= *m_events.ClockEvery) {
        m_sinceTick = 0;
        ClockTickRequest(m_machine);
    }
    if (m_nextInput < m_events.Input.size() && InterruptEnabled(m_machine))
        TerminalKeyRequest(m_machine, m_events.Input[m_nextInput++]);
}

}  // namespace q5
