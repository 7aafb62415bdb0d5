// SPDX-License-Identifier: GPL-3.0-or-later
#include "../assembler/AssembleHelpers.h"
#include "../emulator/MachineFixture.h"

#include "emulator/BackStep.h"
#include "emulator/InstructionHistory.h"
#include "emulator/RunControl.h"
#include "timeline/RecordingPump.h"
#include "timeline/Timeline.h"

#include <memory>

using namespace q5;

namespace {

// 131 075 instructions that end at HALT, inside a batch, where the journal is off.
const char* const CountDown =
    "      MOVI R1, 8\n"
    "      LSLI R1, 12\n"
    "LOOP: SUBI R1, 1\n"
    "      ADDI R2, 3\n"
    "      CMPEI R1, 0\n"
    "      BF LOOP\n"
    "      HALT\n";

// Slices longer than the journal's stretch before the pump's events, as the window's are;
// at one count an action between two of them.
struct Slices : EventPump {
    Machine& M;
    std::uint64_t ActAt = 0;
    std::function<void()> Action;
    explicit Slices(Machine& machine) : M(machine) {}
    std::uint64_t InstructionsBeforeEvents() override { return 5000; }
    void ProcessEvents() override
    {
        if (Action && M.Executed >= ActAt) std::exchange(Action, nullptr)();
        if (M.Executed > 1'000'000) Stop(M);  // the program halts long before
    }
};

// A machine opened on CountDown, recorded by a timeline, run by Go as the window runs it.
struct RecordedMachine {
    OptionSet Options;
    Assembled Program = AssembleText(CountDown, Options);
    bool ExtendedOps = false;
    std::unique_ptr<Machine> M = std::make_unique<Machine>(Options, ExtendedOps);
    Timeline Line{*M};
    Slices Inner{*M};
    RecordingPump Pump{*M, Line, Inner};

    RecordedMachine()
    {
        OpenEmulator(*M, Program.Asm.Code);
        StartJournal(*M);
        Line.Begin();
        M->Pump = &Pump;
    }
    void Go(bool withoutJournal)
    {
        if (withoutJournal) Line.SuspendJournal();
        Run(*M);
        Line.Work();
        if (withoutJournal) Line.ResumeJournal();
    }
    // Without the numbers, which count within the journal.
    std::vector<std::string> History() const
    {
        std::vector<std::string> lines;
        for (const HistoryEntry& entry : ReadHistory(*M, {}, 1000)) {
            const std::string line = HistoryLine(entry, Options).toStdString();
            lines.push_back(line.substr(line.find('\t')));
        }
        return lines;
    }
};

// The journal built on the scratch machine reads as the one a run with the journal on
// records.
TEST(JournalRefill, TheBuiltJournalEqualsTheOneRecordedOnTheWay)
{
    RecordedMachine recorded;
    recorded.Go(false);
    RecordedMachine built;
    built.Go(true);
    ASSERT_TRUE(built.Line.JournalMissing());
    EXPECT_EQ(built.History(), std::vector<std::string>{});
    ASSERT_TRUE(built.Line.RefillJournal());
    EXPECT_EQ(built.M->Executed, recorded.M->Executed);
    ASSERT_EQ(recorded.History().size(), 1000u);
    EXPECT_EQ(built.History(), recorded.History());
}

// A value changed behind the timeline's back during the run, after the journal last went
// on: the scratch run ends elsewhere, so the journal stays empty rather than take the
// machine back to states it never had, and the machine keeps its values.
TEST(JournalRefill, AChangeBehindTheTimelineLeavesTheJournalEmptyAndTheMachineAlone)
{
    RecordedMachine changed;
    changed.Inner.ActAt = 130'000;  // the start of the slice the program halts in, 131 075
    changed.Inner.Action = [&] { changed.M->R[7] = 0x1234; };
    changed.Go(true);
    ASSERT_TRUE(changed.Line.JournalMissing());
    const std::array<Word, 16> registers = changed.M->R;
    const std::uint64_t executed = changed.M->Executed;
    EXPECT_FALSE(changed.Line.RefillJournal());
    EXPECT_FALSE(changed.Line.JournalMissing());  // tried once
    EXPECT_EQ(changed.M->R, registers);
    EXPECT_EQ(changed.M->R[7], Word{0x1234});
    EXPECT_EQ(changed.M->Executed, executed);
    EXPECT_EQ(changed.M->Journal.UndoableEntries(), 0u);
}

// A hand edit starts the journal afresh, so after one nothing is left to build: the
// history would otherwise run the scratch machine for nothing.
TEST(JournalRefill, AfterAHandEditNothingIsMissing)
{
    RecordedMachine edited;
    edited.Go(true);
    ASSERT_TRUE(edited.Line.JournalMissing());
    edited.Line.Record(TimelineEventKind::TerminalKey, 0, 'a');  // an input keeps it missing
    EXPECT_TRUE(edited.Line.JournalMissing());
    edited.Line.Record(TimelineEventKind::RegisterRow, 7, 0x1234);
    EXPECT_FALSE(edited.Line.JournalMissing());
}

}  // namespace
