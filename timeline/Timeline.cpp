// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/Timeline.h"

#include "emulator/BackStep.h"
#include "emulator/Execute.h"
#include "emulator/GatheredView.h"
#include "emulator/RunControl.h"
#include "emulator/Watchpoints.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

namespace q5 {

namespace {

// The window during a jump: it hears of each changed value once, at the end, and nothing of
// what the run forward does on the way (no repaint, no message box, no button states).
class TravelView : public GatheredView {
public:
    using GatheredView::GatheredView;
    void RefreshAfterStep(bool) override {}
    void ShowPcReset() override { ShowRegister(PcRow); }
    void SetGridsEditable(bool) override {}
    void SetStepButtonsEnabled(bool) override {}
    void ShowMessagesWindow() override {}
    void ShowMessageBox(const QString&) override {}
    void BringMessagesToFront() override {}
};

// The editor during a jump: the line is marked once, at the end.
class QuietEditor : public SourceLineMarks {};

// Every event but an input is a hand edit, after which the journal starts afresh: nothing
// before it is missing from the journal any more.
bool StartsJournalAfresh(TimelineEventKind kind)
{
    return kind != TimelineEventKind::InterruptButton && kind != TimelineEventKind::ClockTick &&
        kind != TimelineEventKind::TerminalKey;
}

// What a single step marks after an instruction, as a back-step follows it.
void FollowLine(Machine& machine, Word pc)
{
    const std::int32_t line = machine.AddressLines[pc];
    if (line != machine.BreakpointLine) machine.ShownLine = line;
}

}  // namespace

Timeline::Timeline(Machine& machine, TimelinePolicy policy) : m_machine(machine), m_policy(policy) {}

void Timeline::Begin()
{
    m_snapshots.clear();
    m_events.clear();
    m_nextEvent = 0;
    m_taken = 0;
    m_start = m_end = m_machine.Executed;
    m_journalSuspended = m_journalMissing = false;
    m_journalOn.reset();
    m_snapshots.push_back({CaptureSnapshot(m_machine, nullptr), m_taken++});
}

void Timeline::Record(TimelineEventKind kind, Word target, Word value)
{
    TakeSnapshotIfDue();
    if (m_machine.Executed < m_end && m_futureDropped) m_futureDropped(m_machine.Executed);
    DropFuture();
    m_events.push_back(MakeTimelineEvent(m_machine.Executed, kind, target, value));
    m_nextEvent = m_events.size();
    ApplyTimelineEvent(m_machine, m_events.back());
    if (StartsJournalAfresh(kind)) m_journalMissing = false;
}

void Timeline::Work()
{
    if (m_machine.Executed > m_end) {
        // Past the recorded end: what comes now is new, so nothing recorded is ahead.
        DropFuture();
        m_end = m_machine.Executed;
    }
    TakeSnapshotIfDue();
    ReplayEventsDue();
}

std::uint64_t Timeline::InstructionsBeforeWork() const
{
    const std::uint64_t now = m_machine.Executed;
    std::uint64_t next = m_snapshots.back().Snapshot->Executed + m_policy.SnapshotEvery;
    if (m_nextEvent < m_events.size()) next = std::min<std::uint64_t>(next, m_events[m_nextEvent].At);
    if (now < m_end) next = std::min(next, m_end);  // where the recorded future ends
    return next > now ? next - now : 1;
}

void Timeline::TakeSnapshotIfDue()
{
    const MachineSnapshot& last = *m_snapshots.back().Snapshot;
    // Only at the recorded end: a future run again already has its snapshots.
    if (m_machine.Executed < last.Executed + m_policy.SnapshotEvery || m_machine.Executed < m_end) return;
    // Taken before the events at this count, which a jump here applies afresh.
    if (m_nextEvent > 0 && m_events[m_nextEvent - 1].At == m_machine.Executed) return;
    m_snapshots.push_back({CaptureSnapshot(m_machine, &last), m_taken++});
    Thin();
}

void Timeline::Thin()
{
    if (m_snapshots.size() <= m_policy.DenseSnapshots + 1) return;
    // The snapshot that has just left the dense newest ones; the first always stays.
    const std::size_t leaving = m_snapshots.size() - m_policy.DenseSnapshots - 1;
    if (leaving == 0 || m_snapshots[leaving].Ordinal % m_policy.SparseEvery == 0) return;
    m_snapshots.erase(m_snapshots.begin() + static_cast<std::ptrdiff_t>(leaving));
}

void Timeline::ReplayEventsDue(Machine& machine, std::size_t& nextEvent) const
{
    while (nextEvent < m_events.size() && m_events[nextEvent].At <= machine.Executed)
        ApplyTimelineEvent(machine, m_events[nextEvent++]);
}

void Timeline::DropFuture()
{
    const std::uint64_t now = m_machine.Executed;
    m_events.resize(m_nextEvent);
    while (m_snapshots.size() > 1 && m_snapshots.back().Snapshot->Executed > now) m_snapshots.pop_back();
    if (m_journalOn && m_journalOn->Executed > now) m_journalOn.reset();
    m_end = now;
}

const Timeline::Kept& Timeline::NearestSnapshotAtOrBefore(std::uint64_t target) const
{
    const auto after =
        std::upper_bound(m_snapshots.begin(), m_snapshots.end(), target,
                         [](std::uint64_t at, const Kept& kept) { return at < kept.Snapshot->Executed; });
    return *(after - 1);  // the first snapshot lies at Start, so there is one
}

void Timeline::Seek(std::uint64_t target)
{
    target = std::clamp(target, m_start, m_end);
    // The first back-step after a run that stopped where the journal was off: the journal
    // is built from where it went on last, which is nearer than a snapshot.
    if (m_journalMissing && target < Now() && target >= JournalFrom(Now())) RefillJournal();
    Travel([&] { MoveTo(target); });
}

std::optional<std::uint64_t> Timeline::LastStopBetween(std::uint64_t from, std::uint64_t to, bool withTo)
{
    from = std::clamp(from, m_start, m_end);
    to = std::clamp(to, from, m_end);
    // From the newest snapshot interval back, so that a stop near the present is found
    // without running the whole session again.
    std::uint64_t high = to;
    bool withHigh = withTo;
    while (high > from) {
        const std::uint64_t low = std::max(from, NearestSnapshotAtOrBefore(high - 1).Snapshot->Executed);
        if (const std::optional<std::uint64_t> found = StopWithin(low, high, withHigh)) return *found;
        high = low;
        withHigh = true;
    }
    if (m_machine.Executed != to) Seek(to);
    return std::nullopt;
}

std::optional<std::uint64_t> Timeline::StopWithin(std::uint64_t low, std::uint64_t high, bool withHigh)
{
    Machine& machine = m_machine;
    std::optional<std::uint64_t> found;
    Travel([&] {
        MoveTo(low);
        const bool journal = machine.Journal.On;
        const std::optional<WatchHit> hit = machine.Watches.Hit;
        machine.Journal.On = false;
        machine.Watches.Hit.reset();
        // A batch ends where PC reaches a breakpoint line and after a watched access, so
        // each such moment is the end of one.
        RunForwardTo(high, [&] {
            std::uint64_t moment = machine.Executed;
            // A watched access by an instruction: the moment before it, so that a step makes
            // the access again; a request's comes between two instructions.
            if (machine.Watches.Hit && machine.Watches.Hit->Source != WatchSource::Request) --moment;
            const bool inRange = moment < high || (withHigh && moment == high);
            if (inRange && (OnBreakpointLine(machine) || machine.Watches.Hit)) found = moment;
            machine.Watches.Hit.reset();
        });
        machine.Watches.Hit = hit;
        machine.Journal.On = journal;
        ForgetJournal(machine);
        m_journalMissing = journal;
    });
    return found;
}

void Timeline::MoveTo(std::uint64_t target)
{
    Machine& machine = m_machine;
    const MachineSnapshot& nearest = *NearestSnapshotAtOrBefore(target).Snapshot;
    if (BackByJournalPays(target, nearest.Executed)) {
        while (machine.Executed > target) StepBack(machine);
        // The journal undid the requests at the target count too; the timeline, not the
        // journal, delivers them again and replays what follows.
        machine.Journal.DiscardReplay();
        SetNextEventFrom(target);
        ReplayEventsDue();
        return;
    }
    const bool journal = machine.Journal.On;
    machine.Journal.On = false;  // the journal starts anew shortly before the jump's end
    // From where the machine stands when that is nearer than the snapshot.
    if (machine.Executed > target || machine.Executed < nearest.Executed) {
        RestoreSnapshot(machine, nearest, *machine.View);
        SetNextEventFrom(nearest.Executed);
    }
    if (journal) {
        // The last instructions before the target with the journal on, so that the history
        // shows them and the first back-steps from there are cheap.
        RunForwardTo(std::max(machine.Executed, JournalFrom(target)), [] {});
        m_journalMissing = machine.Executed != JournalFrom(target);
        machine.Journal.On = true;
        ForgetJournal(machine);
    }
    RunForwardTo(target, [] {});
    machine.Journal.On = journal;
}

void Timeline::Travel(const std::function<void()>& move)
{
    Machine& machine = m_machine;
    EmulatorView* view = machine.View;
    SourceLineMarks* editor = machine.Editor;
    TravelView travel(*view);
    QuietEditor quiet;
    machine.View = &travel;
    machine.Editor = &quiet;
    const bool lineShown = machine.ShownLine != NoEditorLine;
    const bool journal = machine.Journal.On;
    move();
    machine.View = view;
    machine.Editor = editor;
    travel.ShowRegister(PcRow);
    travel.ShowRegister(IrRow);
    travel.ShowAll(machine);
    // The mark as a back-step leaves it: the old one goes, the line of PC is marked.
    if (lineShown) editor->ResetActiveLine();
    machine.Journal.On = false;
    ShowLine(machine, machine.PC);
    machine.Journal.On = journal;
}

bool Timeline::BackByJournalPays(std::uint64_t target, std::uint64_t snapshot) const
{
    const Machine& machine = m_machine;
    if (!machine.Journal.On || machine.Executed <= target) return false;
    const std::uint64_t back = machine.Executed - target;
    // Above the journal's floor only: the floor may lie on a hand edit, which the journal
    // does not undo and ReplayEventsDue would make a second time.
    return back < machine.Journal.UndoableEntries() && back * m_policy.BackStepCost <= target - snapshot;
}

std::size_t Timeline::FirstEventFrom(std::uint64_t count) const
{
    const auto first = std::lower_bound(m_events.begin(), m_events.end(), count,
                                        [](const TimelineEvent& event, std::uint64_t at) { return event.At < at; });
    return static_cast<std::size_t>(first - m_events.begin());
}

std::uint64_t Timeline::JournalFrom(std::uint64_t target) const
{
    return target - std::min(target - m_start, m_policy.JournalBeforeJump);
}

void Timeline::RunForwardTo(Machine& machine, std::size_t& nextEvent, std::uint64_t target,
                            const std::function<void()>& afterBatch) const
{
    const bool stopped = machine.Stopped;
    // What runs again here ran before: an observer (the checks) saw it then.
    ExecutionObserver* const observer = std::exchange(machine.Observer, nullptr);
    ReplayEventsDue(machine, nextEvent);
    while (machine.Executed < target) {
        std::uint64_t next = target;
        if (nextEvent < m_events.size()) next = std::min<std::uint64_t>(next, m_events[nextEvent].At);
        machine.Stopped = false;
        const std::uint64_t executed = ExecuteWhileRunning(machine, next - machine.Executed, false);
        // A batch ends where PC reaches a breakpoint line, so every PC within it but the last
        // is off the breakpoint line; the last instruction began at the one before. The PC
        // a batch starts at was followed already, or set by an event, which marks its own.
        if (executed > 1) FollowLine(machine, machine.InstructionAddress);
        FollowLine(machine, machine.PC);
        afterBatch();
        ReplayEventsDue(machine, nextEvent);
    }
    machine.Stopped = stopped;
    machine.Observer = observer;
}

std::size_t Timeline::Bytes() const
{
    std::unordered_set<const void*> shared;
    std::size_t bytes = m_events.capacity() * sizeof(TimelineEvent) + m_snapshots.capacity() * sizeof(Kept);
    const auto add = [&](const MachineSnapshot& snapshot) {
        bytes += sizeof(MachineSnapshot) + snapshot.Terminal.Blocks.capacity() * sizeof(snapshot.Terminal.Blocks[0]);
        for (const QString& line : snapshot.Messages.Lines)
            bytes += sizeof(QString) + static_cast<std::size_t>(line.size()) * sizeof(QChar);
        for (const auto& page : snapshot.Pages)
            if (shared.insert(page.get()).second) bytes += sizeof(SnapshotPage);
        for (const auto& block : snapshot.Terminal.Blocks)
            if (shared.insert(block.get()).second) bytes += BlockBytes(*block);
    };
    for (const Kept& kept : m_snapshots) add(*kept.Snapshot);
    if (m_journalOn) add(*m_journalOn);
    return bytes;
}

}  // namespace q5
