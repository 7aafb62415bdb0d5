// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/CaseOnTimeline.h"

#include "emulator/Machine.h"
#include "timeline/Timeline.h"

#include <algorithm>

namespace q5 {

CaseOnTimeline::CaseOnTimeline(Machine& machine, Timeline& timeline, const TestCase& testCase)
    : CasePump(machine, testCase), m_timeline(timeline)
{
    m_changes.push_back({0, State()});
}

void CaseOnTimeline::Sync()
{
    // A hand edit or a key after going back dropped the timeline's future: what the input
    // did there is gone with it.
    const std::uint64_t end = m_timeline.End() - std::min(m_timeline.End(), Start());
    if (m_timeline.End() < m_knownEnd)
        while (m_changes.size() > 1 && m_changes.back().Count > end) m_changes.pop_back();
    m_knownEnd = m_timeline.End();

    const std::uint64_t now = Count();
    if (now == m_syncedAt) return;
    m_syncedAt = now;
    m_lookedAt = ~std::uint64_t{0};
    // The last change before now; the looks after it changed nothing, so they follow one
    // another by the budget of its state. The start is no look.
    const auto after = std::lower_bound(m_changes.begin(), m_changes.end(), now,
                                        [](const Change& change, std::uint64_t count) { return change.Count < count; });
    if (after == m_changes.begin()) {
        Restore(m_changes.front().State);
        m_changedHere.reset();
        m_lookedAt = now;
        m_nextLook = Budget(now);
        return;
    }
    m_changedHere = after != m_changes.end() && after->Count == now ? std::optional(after->State) : std::nullopt;
    const Change& before = *(after - 1);
    Restore(before.State);
    std::uint64_t look = before.Count + Budget(before.Count);
    while (look < now) look += Budget(look);
    m_nextLook = look;
}

void CaseOnTimeline::LookHere()
{
    Sync();
    const std::uint64_t now = Count();
    if (m_lookedAt == now || m_nextLook != now) return;
    m_lookedAt = now;
    const CaseInputState before = State();
    if (m_changedHere) {
        // Run again: the timeline brings the keys and ticks; the limit stops the run anew.
        Restore(*m_changedHere);
        if (State().LimitReached && !before.LimitReached) CasePump::ReachLimit();
    } else if (m_machine.Executed >= m_timeline.End()) {
        Look(now);
        if (!(State() == before)) {
            m_changes.push_back({now, State()});
            m_changedHere = State();
        }
    }
    // Else a look run again that changed nothing the first time.
    m_nextLook = now + Budget(now);
}

std::uint64_t CaseOnTimeline::InstructionsBeforeEvents()
{
    LookHere();
    return m_nextLook - Count();
}

void CaseOnTimeline::ProcessEvents() { LookHere(); }

bool CaseOnTimeline::TickedHere() const
{
    const std::vector<TimelineEvent>& events = m_timeline.Events();
    for (auto event = events.rbegin(); event != events.rend() && event->At == m_machine.Executed; ++event)
        if (event->KindOf() == TimelineEventKind::ClockTick) return true;
    return false;
}

void CaseOnTimeline::Tick()
{
    // A look made again at the end of the timeline (after travelling there) finds its tick there.
    if (!TickedHere()) m_timeline.Record(TimelineEventKind::ClockTick);
}

void CaseOnTimeline::Type(std::uint8_t key) { m_timeline.Record(TimelineEventKind::TerminalKey, 0, key); }

}  // namespace q5
