// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/RecordingPump.h"

#include <algorithm>

namespace q5 {

RecordingPump::RecordingPump(Machine& machine, Timeline& timeline, EventPump& inner)
    : m_machine(machine), m_timeline(timeline), m_inner(inner)
{
}

std::uint64_t RecordingPump::InstructionsBeforeEvents()
{
    // A run that stopped within a batch left no call to settle it: the next run starts afresh.
    if (m_machine.Executed != m_settled) m_innerLeft = 0;
    if (m_innerLeft == 0) m_innerLeft = m_inner.InstructionsBeforeEvents();
    m_batchStart = m_machine.Executed;
    return std::min(m_timeline.BatchBeforeJournalSwitch(m_innerLeft), m_timeline.InstructionsBeforeWork());
}

void RecordingPump::ProcessEvents()
{
    m_innerLeft -= std::min(m_innerLeft, m_machine.Executed - m_batchStart);
    m_timeline.Work();
    m_settled = m_machine.Executed;
    if (m_innerLeft == 0) m_inner.ProcessEvents();
}

}  // namespace q5
