// SPDX-License-Identifier: GPL-3.0-or-later
// The wait-loop check as the emulator window hosts it: the sources it is told of (the
// clock, "RO?", the Interrupt button), and the back-steps of its timeline.
#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "checks/RunChecks.h"
#include "emulator/BackStep.h"
#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "emulator/ScriptedEvents.h"
#include "options/OptionSet.h"
#include "tests/core/TableRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Polls the key port at $7004; a key ends it through the handler at $100.
constexpr const char* PollKeys =
    "        MOVI R1, 7\n        LSLI R1, 12\nkey:    LDW R2, 4(R1)\n        CMPEI R2, 0\n"
    "        BT key\n        HALT\n        .ORG $100\nisr:    HALT\n";
// Waits for any interrupt.
constexpr const char* Wait = "        MOVI R1, 0\nwait:   BR wait\n        .ORG $100\nisr:    HALT\n";

struct Session {
    q5::OptionSet Options;
    q5::Assembler Asm;
    std::unique_ptr<q5::Machine> Machine;
    std::unique_ptr<q5::ScriptedEventPump> Pump;
    std::unique_ptr<q5::RunChecks> Checks;

    Session(const std::string& source, bool interrupts, std::uint64_t limit)
    {
        Options.InterOPT = interrupts;
        q5::AssembleSource(Asm, QString::fromStdString(source).split(u'\n'), Options);
        Machine = std::make_unique<q5::Machine>(Options, Asm.ExtendedOps);
        Pump = std::make_unique<q5::ScriptedEventPump>(*Machine, q5::ScriptedEvents{{}, std::nullopt, limit});
        Machine->Pump = Pump.get();
        q5::OpenEmulator(*Machine, Asm.Code);
        Checks = std::make_unique<q5::RunChecks>(*Machine);
        Machine->Observer = Checks.get();
    }

    std::string WaitLoopHints() const
    {
        std::string texts;
        for (const q5::CheckHint& hint : Checks->Hints())
            if (hint.Kind == q5::CheckKind::WaitLoop) texts += hint.Text.toStdString() + '\n';
        return texts;
    }
};

TEST(WaitLoopCheckTest, HintsOnlyWhenNoSourceCanEndTheWait)
{
    struct SourcesCase {
        const char* Name;
        const char* Source;
        bool Interrupts;  // "Interr. ?" at the opening
        q5::InterruptSources Sources;
        const char* Fragment;  // "": no hint
    };
    q5::InterruptSources writable;
    writable.TerminalWritable = true;
    q5::InterruptSources clock;
    clock.ClockRunning = true;
    q5::InterruptSources noButton;
    noButton.ButtonUsable = false;
    const std::vector<SourcesCase> cases = {
        {"keys polled, \"RO?\" checked",
         PollKeys,
         true,
         {},
         "wartet auf eine Taste, die nie kommt: \"RO?\" ist angehakt"},
        {"keys polled, terminal writable", PollKeys, true, writable, ""},
        {"keys polled, \"Interr. ?\" off", PollKeys, false, writable,
         "die Interrupts sind gesperrt (\"Interr. ?\" ist aus)"},
        {"keys polled, the clock runs", PollKeys, true, clock, ""},
        {"waiting, the Interrupt button can end it", Wait, true, {}, ""},
        {"waiting, no button", Wait, true, noButton, "die Uhr steht, und keine Taste kommt (\"RO?\" ist angehakt)"},
        {"waiting, \"Interr. ?\" off", Wait, false, {}, "kann nicht enden"},
        {"waiting, \"Interr. ?\" off, the clock runs", Wait, false, clock, ""},
    };
    TableRows rows;
    for (const SourcesCase& c : cases) {
        rows.Row(c.Name, [&] {
            Session session(c.Source, c.Interrupts, 1000);
            session.Checks->SetInterruptSources(c.Sources);
            q5::Run(*session.Machine);
            const std::string hints = session.WaitLoopHints();
            if (*c.Fragment == '\0')
                EXPECT_EQ(hints, "");
            else
                EXPECT_NE(hints.find(c.Fragment), std::string::npos) << hints;
        });
    }
}

// A clock once seen ticking may tick again: a host that does not say so gives no hint.
TEST(WaitLoopCheckTest, AClockSeenTickingCountsAsRunning)
{
    Session session("        MOVI R1, 0\nwait:   BR wait\n        .ORG $100\nisr:    BR isr\n", true, 1000);
    q5::Step(*session.Machine);
    q5::ClockTickRequest(*session.Machine);
    q5::Run(*session.Machine);
    EXPECT_EQ(session.Machine->PC, 0x100);
    EXPECT_EQ(session.WaitLoopHints(), "");
}

// Stepping back and forward again passes states already seen: that is the past coming
// back, not a loop. A loop that counts to 100 without storing anything.
TEST(WaitLoopCheckTest, StepsBackAndForwardAgainAreNoLoop)
{
    Session session("        MOVI R1, 0\nloop:   ADDI R1, 1\n        CMPEI R1, 100\n        BF loop\n        HALT\n",
                    false, 1000);
    q5::StartJournal(*session.Machine);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 12; ++i) q5::Step(*session.Machine);
        for (int i = 0; i < 9; ++i) ASSERT_EQ(q5::StepBack(*session.Machine), q5::BackStepResult::SteppedBack);
    }
    for (int i = 0; i < 1000 && session.Machine->R[1] < 100; ++i) q5::Step(*session.Machine);
    EXPECT_EQ(session.Machine->R[1], 100);
    EXPECT_EQ(session.WaitLoopHints(), "");
}

}  // namespace
