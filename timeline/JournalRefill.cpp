// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/BackStep.h"
#include "timeline/Timeline.h"

#include <chrono>
#include <memory>

// Go runs with the journal off but for the stretch before each pass through the event
// loop; where a run ends elsewhere, the journal of its last instructions is built
// afterwards, when something reads it, on a scratch machine.

namespace q5 {

namespace {

// A machine that runs as the given one does: its options, its program's lines and the
// settings that change what an instruction does or records (Animation moves the write mark,
// "Break on error" marks the failing line). No breakpoint lines and no watches: they only
// end batches, and the scratch run needs none.
std::unique_ptr<Machine> ScratchLike(const Machine& machine)
{
    auto scratch = std::make_unique<Machine>(*machine.Options, *machine.ExtendedOps);
    scratch->AddressLines = machine.AddressLines;
    scratch->Animation = machine.Animation;
    scratch->BreakOnError = machine.BreakOnError;
    return scratch;
}

}  // namespace

void Timeline::SuspendJournal()
{
    m_journalSuspended = m_machine.Journal.On;
    m_journalRestarted = false;
}

std::uint64_t Timeline::BatchBeforeJournalSwitch(std::uint64_t beforeEvents)
{
    if (!m_journalSuspended) return beforeEvents;
    UndoJournal& journal = m_machine.Journal;
    const std::uint64_t tail = m_policy.JournalBeforeJump;
    if (beforeEvents > tail) {
        journal.On = false;
        return beforeEvents - tail;
    }
    if (!journal.On) {
        // What it held ended where it went off.
        journal.On = true;
        ForgetJournal(m_machine);
        m_journalRestarted = true;
        m_journalSince = m_machine.Executed;
        if (JournalOnSnapshotDue()) {
            const MachineSnapshot* previous = m_journalOn ? m_journalOn.get() : m_snapshots.back().Snapshot.get();
            const auto start = std::chrono::steady_clock::now();
            m_journalOn = CaptureSnapshot(m_machine, previous);
            m_journalOnNextEvent = m_nextEvent;
            m_journalOnTaken = std::chrono::steady_clock::now();
            m_journalOnCost = m_journalOnTaken - start;
        }
    }
    return beforeEvents;
}

bool Timeline::JournalOnSnapshotDue() const
{
    if (!m_journalOn) return true;
    // A capture packs the terminal's changed lines, which for a program that prints on one
    // long line is most of it: at most a fiftieth of the running time goes to them.
    return m_machine.Executed - m_journalOn->Executed >= m_policy.JournalOnSnapshotEvery &&
        std::chrono::steady_clock::now() - m_journalOnTaken >= 50 * m_journalOnCost;
}

void Timeline::ResumeJournal()
{
    if (!m_journalSuspended) return;
    m_journalSuspended = false;
    UndoJournal& journal = m_machine.Journal;
    if (!journal.On) {
        // The run stopped where the journal was off: what it holds ended where it went off.
        journal.On = true;
        ForgetJournal(m_machine);
        m_journalMissing = true;
    } else if (m_journalRestarted) {
        m_journalMissing = m_journalSince > JournalFrom(m_machine.Executed);
    }
    // On all the run long, the journal goes on as before it.
}

bool Timeline::RefillJournal()
{
    if (!m_journalMissing) return false;
    // Once: a scratch run that does not end in the machine's state would not the next time.
    m_journalMissing = false;
    const std::uint64_t now = m_machine.Executed;
    const std::uint64_t from = JournalFrom(now);
    const MachineSnapshot* start = NearestSnapshotAtOrBefore(from).Snapshot.get();
    std::size_t nextEvent = FirstEventFrom(start->Executed);
    if (m_journalOn && m_journalOn->Executed <= from && m_journalOn->Executed > start->Executed) {
        start = m_journalOn.get();
        nextEvent = m_journalOnNextEvent;
    }
    const std::unique_ptr<Machine> scratch = ScratchLike(m_machine);
    RestoreSnapshot(*scratch, *start, *scratch->View);
    RunForwardTo(*scratch, nextEvent, from, [] {});
    StartJournal(*scratch);
    RunForwardTo(*scratch, nextEvent, now, [] {});
    // The machine changed outside the timeline: a journal from the scratch run would take
    // it back to states it never had.
    if (!SameMachineState(*scratch, m_machine)) return false;
    m_machine.Journal = std::move(scratch->Journal);
    return true;
}

}  // namespace q5
