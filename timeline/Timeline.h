// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"
#include "timeline/MachineSnapshot.h"
#include "timeline/TimelineEvent.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace q5 {

// How densely the timeline keeps snapshots. The newest DenseSnapshots lie SnapshotEvery
// instructions apart; of the older ones every SparseEvery-th stays. A jump runs forward from
// the nearest snapshot, so the distance bounds its time (README.md has the figures).
struct TimelinePolicy {
    std::uint64_t SnapshotEvery = std::uint64_t{1} << 24;
    std::size_t DenseSnapshots = 1280;
    std::uint64_t SparseEvery = 12;
    // What a back-step through the journal costs in instructions run forward: a jump back
    // by the journal when that is the cheaper way. About 18 ns against 3 ns (Release).
    std::uint64_t BackStepCost = 6;
    // How many instructions before a jump's target run with the journal on: the history
    // window's rows (it shows 1000).
    std::uint64_t JournalBeforeJump = 1000;
    // How far apart the machine is kept where the journal goes on during a run, for a run
    // that stops where it was off (about 3 ms of Go), at the least: not at every pass, and
    // further apart where capturing costs (a program printing on one long line).
    std::uint64_t JournalOnSnapshotEvery = std::uint64_t{1} << 20;
};

// The machine's whole history since Begin: snapshots and the inputs and hand edits between
// instructions, each at its instruction count (Machine::Executed). A position is an
// instruction count with every event at or before it applied.
class Timeline {
public:
    explicit Timeline(Machine& machine, TimelinePolicy policy = {});

    // The machine's present state is the start: after an opening.
    void Begin();

    // An input or a hand edit, now: applied and recorded; a future left by travelling back
    // is dropped, as the user starts a new one.
    void Record(TimelineEventKind kind, Word target = 0, Word value = 0);

    // Told of the count at which Record drops a future left by travelling back, before it
    // does: whoever keeps something of that future (the window's grids) lets it go.
    void SetFutureDropped(std::function<void(std::uint64_t)> dropped) { m_futureDropped = std::move(dropped); }

    // Between two batches of a run or after a single step: takes a snapshot when one is
    // due and, while a recorded future is run again, replays its events at their counts.
    void Work();
    // Instructions that may run before Work is due again, at least one.
    std::uint64_t InstructionsBeforeWork() const;

    // Travel to any count from Start() to End(): the machine, the view and the marked line
    // are as after that many instructions, the line of PC marked as after a step.
    void Seek(std::uint64_t target);

    // The last count after from and before to (withTo: or at to) at which the PC stood on a
    // breakpoint line or an instruction was about to make a watched access, as a run stops
    // there. It runs the snapshot intervals again from the newest back; the machine then
    // stands anywhere between, at to when there is none.
    std::optional<std::uint64_t> LastStopBetween(std::uint64_t from, std::uint64_t to, bool withTo = false);

    // Go without the journal: recording each instruction's changes costs a fifth of Go's
    // speed, and nothing reads them until the machine stands still. Suspend before a run,
    // Resume after it. Meanwhile the journal is on only for the last JournalBeforeJump
    // instructions before the run's pump handles events, where a Stop arrives, so that a
    // run stopped there leaves the journal as full as before; a run that stops elsewhere
    // (a breakpoint, HALT) leaves it empty, its last instructions missing.
    void SuspendJournal();
    void ResumeJournal();
    // The batch of a run whose pump handles events after beforeEvents instructions: it ends
    // where the journal goes on. RecordingPump asks before every batch.
    std::uint64_t BatchBeforeJournalSwitch(std::uint64_t beforeEvents);
    // Before the journal is read (the history, a short way back): builds the missing journal
    // of the last JournalBeforeJump instructions on a scratch machine run forward from where
    // the journal went on during the run or from a snapshot, never on the machine itself,
    // and hands it over only where the scratch machine ends in the machine's state.
    // Something that changed the machine outside Record since then (a test, a handler)
    // leaves the journal empty instead. Whether it holds them now.
    bool RefillJournal();
    bool JournalMissing() const { return m_journalMissing; }

    std::uint64_t Start() const { return m_start; }
    std::uint64_t End() const { return m_end; }
    std::uint64_t Now() const { return m_machine.Executed; }
    const std::vector<TimelineEvent>& Events() const { return m_events; }
    std::size_t SnapshotCount() const { return m_snapshots.size(); }
    // What the snapshots and events hold, each shared page counted once.
    std::size_t Bytes() const;

private:
    struct Kept {
        std::unique_ptr<MachineSnapshot> Snapshot;
        std::uint64_t Ordinal;  // the how-manieth taken: thinning keeps every SparseEvery-th
    };

    void TakeSnapshotIfDue();
    void Thin();
    void ReplayEventsDue() { ReplayEventsDue(m_machine, m_nextEvent); }
    void ReplayEventsDue(Machine& machine, std::size_t& nextEvent) const;
    void DropFuture();
    bool BackByJournalPays(std::uint64_t target, std::uint64_t snapshot) const;
    void SetNextEventFrom(std::uint64_t count) { m_nextEvent = FirstEventFrom(count); }
    std::size_t FirstEventFrom(std::uint64_t count) const;
    void RunForwardTo(std::uint64_t target, const std::function<void()>& afterBatch)
    {
        RunForwardTo(m_machine, m_nextEvent, target, afterBatch);
    }
    // Any machine, the machine's own or a scratch one, the events from nextEvent on.
    void RunForwardTo(Machine& machine, std::size_t& nextEvent, std::uint64_t target,
                      const std::function<void()>& afterBatch) const;
    // The first count whose journal a jump to target builds: JournalBeforeJump before it.
    std::uint64_t JournalFrom(std::uint64_t target) const;
    bool JournalOnSnapshotDue() const;
    // Moves the machine to a count, the view gathered and told once at the end.
    void MoveTo(std::uint64_t target);
    void Travel(const std::function<void()>& move);
    // The last stop in (low, high), or (low, high] withHigh; the machine ends at high.
    std::optional<std::uint64_t> StopWithin(std::uint64_t low, std::uint64_t high, bool withHigh);
    const Kept& NearestSnapshotAtOrBefore(std::uint64_t target) const;

    Machine& m_machine;
    const TimelinePolicy m_policy;
    std::vector<Kept> m_snapshots;  // by instruction count
    std::vector<TimelineEvent> m_events;
    std::size_t m_nextEvent = 0;  // the first not yet applied at the present position
    std::uint64_t m_taken = 0;
    std::uint64_t m_start = 0;
    std::uint64_t m_end = 0;
    bool m_journalSuspended = false;  // by SuspendJournal, until ResumeJournal
    bool m_journalMissing = false;    // the journal lacks instructions before the present
    bool m_journalRestarted = false;  // while suspended: gone on afresh at m_journalSince
    std::uint64_t m_journalSince = 0;
    // A machine where the journal went on during a run, and the first event it had not
    // applied: a run that stops after it builds the journal from there, some milliseconds
    // of Go back rather than a snapshot distance.
    std::function<void(std::uint64_t)> m_futureDropped;
    std::unique_ptr<MachineSnapshot> m_journalOn;
    std::size_t m_journalOnNextEvent = 0;
    std::chrono::steady_clock::time_point m_journalOnTaken;
    std::chrono::steady_clock::duration m_journalOnCost{};
};

}  // namespace q5
