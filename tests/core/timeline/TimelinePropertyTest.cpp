// SPDX-License-Identifier: GPL-3.0-or-later
#include "../emulator/RandomRun.h"

#include "emulator/BackStep.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "timeline/RecordingPump.h"
#include "timeline/Timeline.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

constexpr std::uint32_t Programs = 400;
constexpr int ActionsPerProgram = 40;

// A machine opened on a random program, its view and editor kept as ShownValues.
struct OpenedMachine {
    explicit OpenedMachine(const RandomProgram& program)
        : Options(program.Options), ExtendedOps(program.ExtendedOps), M(std::make_unique<Machine>(Options, ExtendedOps))
    {
        Shown.M = M.get();
        M->View = &Shown;
        M->Editor = &Shown;
        M->Animation = program.Animation;
        CodeList code{{0, true, 0}};
        for (std::size_t i = 0; i < program.Words.size(); ++i)
            code.push_back({program.Words[i], false, static_cast<Word>(i + 1)});
        OpenEmulator(*M, code);
        M->R = program.Registers;
        std::copy(program.RamWords.begin(), program.RamWords.end(), M->Memory.begin() + MemoryIndex(RamStart));
        M->BreakOnError = program.BreakOnError;
        M->BreakpointLine = program.BreakpointLine;
        Shown.Load(*M);
    }

    OptionSet Options;
    bool ExtendedOps;
    std::unique_ptr<Machine> M;
    ShownValues Shown;
};

// Ends a Go run at a count, in batches of random size.
struct StopAt : EventPump {
    Machine& M;
    std::uint64_t At = 0;
    std::mt19937& Random;
    StopAt(Machine& machine, std::mt19937& random) : M(machine), Random(random) {}
    std::uint64_t InstructionsBeforeEvents() override
    {
        return std::min<std::uint64_t>(std::uniform_int_distribution<std::uint64_t>(1, 40)(Random), At - M.Executed);
    }
    void ProcessEvents() override
    {
        if (M.Executed >= At) Stop(M);
    }
};

TimelineEvent RandomEvent(std::mt19937& random, std::uint64_t at)
{
    const auto kind = static_cast<TimelineEventKind>(
        std::uniform_int_distribution<int>(0, static_cast<int>(TimelineEventKind::ClearMessages))(random));
    Word target = 0;
    if (kind == TimelineEventKind::RegisterRow) target = static_cast<Word>(random() % (PcRow + 1));
    if (kind == TimelineEventKind::MemoryWord) target = static_cast<Word>(0x8000 + 2 * (random() % 64));
    return MakeTimelineEvent(at, kind, target, static_cast<Word>(random()));
}

// The reference: a fresh machine stepped to the count, each event of the script applied
// at its count.
void RunFresh(OpenedMachine& fresh, const std::vector<TimelineEvent>& script, std::uint64_t target)
{
    std::size_t next = 0;
    for (std::uint64_t count = 0;; ++count) {
        for (; next < script.size() && script[next].At == count; ++next) ApplyTimelineEvent(*fresh.M, script[next]);
        if (count == target) return;
        Step(*fresh.M);
    }
}

// Random programs driven by single steps or Go runs (the journal off, built afterwards or
// not), with random inputs and hand edits between them and random jumps anywhere on the
// timeline, by snapshots or back through the journal (a run after a jump back replays the
// recorded future): after each jump the machine and its window equal a fresh run to the
// same count with the same events.
TEST(TimelineProperty, JumpsEqualAFreshRunWithTheSameEvents)
{
    for (std::uint32_t seed = 1; seed <= Programs; ++seed) {
        RandomProgram program(seed);
        std::mt19937 random(seed * 104729u);
        SCOPED_TRACE("seed " + std::to_string(seed) + (program.Go ? ", Go" : ", steps"));
        OpenedMachine live(program);
        Machine& machine = *live.M;
        TimelinePolicy policy;
        policy.SnapshotEvery = std::uniform_int_distribution<std::uint64_t>(8, 64)(random);
        policy.DenseSnapshots = 3;
        policy.SparseEvery = 3;
        // Shorter than many of StopAt's batches, so that Go turns the journal off and on.
        policy.JournalBeforeJump = std::uniform_int_distribution<std::uint64_t>(1, 30)(random);
        policy.JournalOnSnapshotEvery = std::uniform_int_distribution<std::uint64_t>(1, 100)(random);
        // The journal on for some: jumps back within its reach go by back-steps, always (cost
        // 0) or where they pay.
        const bool journal = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        policy.BackStepCost = std::uniform_int_distribution<int>(0, 1)(random) == 1 ? 0 : 2;
        if (journal) StartJournal(machine);
        Timeline timeline(machine, policy);
        timeline.Begin();
        StopAt stopAt(machine, random);
        RecordingPump pump(machine, timeline, stopAt);
        machine.Pump = &pump;

        std::vector<TimelineEvent> script;  // what the test did, the dropped futures taken out
        std::uint64_t end = 0;
        const Compared what{program.Animation, !program.Go};
        for (int action = 0; action < ActionsPerProgram; ++action) {
            const int choice = std::uniform_int_distribution<int>(0, 99)(random);
            if (choice < 40) {
                const std::uint64_t to =
                    machine.Executed + std::uniform_int_distribution<std::uint64_t>(1, 120)(random);
                while (machine.Executed < to) {
                    if (program.Go) {
                        // As the window runs Go: without the journal, which is built afterwards.
                        stopAt.At = to;
                        timeline.SuspendJournal();
                        q5::Run(machine);
                        timeline.Work();  // a run that stopped short left it undone
                        timeline.ResumeJournal();
                    } else {
                        Step(machine);
                        timeline.Work();
                    }
                }
                end = std::max(end, machine.Executed);
                // The journal built on a scratch machine for some, so that the jumps back
                // within its reach go through it; nothing here changes the machine outside
                // the timeline, so it is always handed over.
                if (timeline.JournalMissing() && std::uniform_int_distribution<int>(0, 1)(random) == 1) {
                    ASSERT_TRUE(timeline.RefillJournal());
                }
            } else if (choice < 70) {
                const TimelineEvent event = RandomEvent(random, machine.Executed);
                std::erase_if(script, [&](const TimelineEvent& e) { return e.At > machine.Executed; });
                script.push_back(event);
                end = machine.Executed;
                timeline.Record(event.KindOf(), static_cast<Word>(event.Target), event.Value);
            } else {
                const std::uint64_t target = std::uniform_int_distribution<std::uint64_t>(0, end)(random);
                SCOPED_TRACE("action " + std::to_string(action) + ", jump to " + std::to_string(target));
                ASSERT_EQ(timeline.End(), end);
                timeline.Seek(target);
                ASSERT_EQ(machine.Executed, target);
                OpenedMachine fresh(program);
                RunFresh(fresh, script, target);
                // A jump marks the line of PC as a step does; a PC typed in at the target
                // count marked none in the fresh run.
                Compared here = what;
                for (const TimelineEvent& e : script)
                    if (e.At == target && e.KindOf() == TimelineEventKind::RegisterRow && e.Target == PcRow)
                        here.ActiveLine = false;
                ASSERT_EQ(MachineDifference(machine, *fresh.M, here), "");
                ASSERT_EQ(ShownDifference(live.Shown, fresh.Shown, here), "");
            }
        }
    }
}

}  // namespace
