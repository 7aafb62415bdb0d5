// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapRunPump.h"

#include "emulator/Interrupts.h"
#include "emulator/RunControl.h"

#include <algorithm>

using namespace q5;

DapRunPump::DapRunPump(Machine& machine, Timeline& timeline, const DapLaunchSettings& settings,
                       std::function<bool()> stopWanted)
    : m_machine(machine), m_timeline(timeline), m_clockEvery(settings.ClockEvery), m_keys(settings.Input),
      m_stopWanted(std::move(stopWanted)), m_wallClock([this] { m_timeline.Record(TimelineEventKind::ClockTick); })
{
    if (settings.ClockMilliseconds) m_wallClock.Start(*settings.ClockMilliseconds);
}

void DapRunPump::StartRun()
{
    m_endReached = false;
    if (MakesNewHistory()) m_wallClock.TickIfDue();
}

std::uint64_t DapRunPump::InstructionsBeforeEvents()
{
    const std::uint64_t now = m_machine.Executed;
    std::uint64_t budget = ListenEvery;
    if (m_end) budget = std::min(budget, *m_end > now ? *m_end - now : 1);
    // Ticks fall on multiples of the interval, so a recorded past and new history agree.
    if (m_clockEvery) budget = std::min(budget, *m_clockEvery - now % *m_clockEvery);
    if (m_wallClock.Running()) budget = std::min(budget, WallClockEvery);
    // Waiting input goes in as soon as RFI enables interrupts, so look after every instruction.
    if (m_keysTyped < m_keys.size()) budget = 1;
    return budget;
}

void DapRunPump::ProcessEvents()
{
    const std::uint64_t now = m_machine.Executed;
    if (m_end && now >= *m_end) {
        m_endReached = true;
        Stop(m_machine);
        return;
    }
    DeliverDue();
    if (now - m_lastListen >= ListenEvery || now < m_lastListen) {
        m_lastListen = now;
        if (m_stopWanted && m_stopWanted()) Stop(m_machine);
    }
}

void DapRunPump::DeliverDue()
{
    if (!MakesNewHistory()) return;
    const std::uint64_t now = m_machine.Executed;
    if (m_clockEvery && now % *m_clockEvery == 0) m_timeline.Record(TimelineEventKind::ClockTick);
    m_wallClock.TickIfDue();
    if (m_keysTyped < m_keys.size() && InterruptEnabled(m_machine))
        m_timeline.Record(TimelineEventKind::TerminalKey, 0, m_keys[m_keysTyped++]);
}

bool DapRunPump::MakesNewHistory() const
{
    const std::uint64_t now = m_machine.Executed;
    if (now < m_timeline.End()) return false;
    // Events already recorded at this very count were delivered by the replay.
    const auto& events = m_timeline.Events();
    return events.empty() || events.back().At < now;
}
