// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"
#include "ShownValues.h"

#include "emulator/BackStep.h"
#include "emulator/Carry.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Execute.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/RegisterRows.h"
#include "emulator/RunControl.h"
#include "emulator/Terminal.h"

#include <array>
#include <functional>

using namespace q5;

namespace {

constexpr Word Nop = 0x2000;  // MOV R0, R0

// An endless loop that loads, adds, stores and compares a RAM word, eight instructions a
// round: the kind of entry most programs make.
const std::vector<Word> LoopWords = {0x3481, 0x38C1, 0x4012, 0x2132, 0x5012, 0x3513, 0x3053, 0xA002, 0x2624, 0x8FF0};

std::unique_ptr<Machine> OpenedMachine(const OptionSet& options, const bool& extendedOps, bool journal)
{
    auto machine = std::make_unique<Machine>(options, extendedOps);
    machine->Journal.On = journal;
    CodeList code{{0, true, 0}};
    for (std::size_t i = 0; i < LoopWords.size(); ++i) code.push_back({LoopWords[i], false, static_cast<Word>(i + 1)});
    OpenEmulator(*machine, code);
    return machine;
}

void Execute(Machine& machine, std::uint64_t count)
{
    machine.Stopped = false;
    ExecuteWhileRunning(machine, count, false);
    machine.Stopped = true;
}

// The journal stays within its bound over a long run, reaches back well over a million
// instructions, and says so when a back-step meets the dropped part; every back-step on
// the way was exact.
TEST(BackStepBound, AMillionInstructionsBackWithinTheBound)
{
    const OptionSet options;
    const bool extendedOps = false;
    constexpr std::uint64_t Executed = 12'000'000;
    auto machine = OpenedMachine(options, extendedOps, true);
    Execute(*machine, Executed);
    EXPECT_LE(machine->Journal.BytesHeld(), 64'000'000u);
    EXPECT_TRUE(machine->Journal.Truncated());
    const std::uint64_t reach = machine->Journal.UndoableEntries();
    EXPECT_GE(reach, 1'000'000u);

    std::uint64_t steps = 0;
    while (StepBack(*machine) == BackStepResult::SteppedBack) ++steps;
    EXPECT_EQ(steps, reach);
    EXPECT_EQ(StepBack(*machine), BackStepResult::EndReached);
    EXPECT_FALSE(CanStepBack(*machine));

    auto fresh = OpenedMachine(options, extendedOps, false);
    Execute(*fresh, Executed - reach);
    EXPECT_EQ(MachineDifference(*machine, *fresh, {true, false}), "");  // only a back-step marks a line
}

using BackStepTest = MachineTest;

// Each hand edit starts the journal anew, so no back-step takes back what the user did.
TEST_F(BackStepTest, HandEditsStartTheJournalAnew)
{
    const std::vector<std::pair<std::string, std::function<void(Machine&)>>> edits = {
        {"a memory cell", [](Machine& m) { PokeWord(m, 0x8000, 7); }},
        {"a register", [](Machine& m) { WriteRegisterRow(m, 3, 7); }},
        {"the PC", [](Machine& m) { WriteRegisterRow(m, PcRow, 4); }},
        {"the carry label", [](Machine& m) { InvertCarry(m); }},
        {"PC = 0", [](Machine& m) { ResetProgramCounter(m); }},
        {"Clear RAM", [](Machine& m) { ClearRam(m); }},
        {"Clear MMU", [](Machine& m) { ClearMmu(m); }},
        {"Clear Disp", [](Machine& m) { ClearTerminal(m); }},
        {"emptying the messages", [](Machine& m) { ClearMessages(m); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        StartJournal(machine);
        Open(LoopWords);
        EXPECT_EQ(StepBack(machine), BackStepResult::NothingToUndo);
        Step(machine);
        Step(machine);
        EXPECT_TRUE(CanStepBack(machine));
        edit(machine);
        EXPECT_FALSE(CanStepBack(machine));
        const Word pc = machine.PC;
        EXPECT_EQ(StepBack(machine), BackStepResult::NothingToUndo);
        EXPECT_EQ(machine.PC, pc);
        Step(machine);
        EXPECT_EQ(StepBack(machine), BackStepResult::SteppedBack);
        EXPECT_EQ(machine.PC, pc);
    }
}

// A hand edit's own changes belong to no instruction: stepping back over the next one
// leaves the machine exactly as the edit left it. Each edit here changes something the
// journal would record (the marked line, the carry label, the terminal text, the interrupt
// enable), so an edit that starts the journal anew before its changes instead of after
// them is caught. The twin makes the same edit and no step.
TEST(BackStepHandEdit, ABackStepOverTheNextInstructionKeepsTheEdit)
{
    struct Edit {
        const char* Name;
        std::function<void(Machine&)> Apply;
        bool MarksLine;  // the back-step marks the line of PC, which the edit moved
    };
    const std::vector<Edit> edits = {
        {"a memory cell", [](Machine& m) { PokeWord(m, 0x8000, 7); }, false},
        {"a register", [](Machine& m) { WriteRegisterRow(m, 3, 7); }, false},
        {"the PC", [](Machine& m) { WriteRegisterRow(m, PcRow, 8); }, true},
        {"the carry label", [](Machine& m) { InvertCarry(m); }, false},
        {"PC = 0", [](Machine& m) { ResetProgramCounter(m); }, false},
        {"Clear RAM", [](Machine& m) { ClearRam(m); }, false},
        {"Clear MMU", [](Machine& m) { ClearMmu(m); }, false},
        {"Clear Disp", [](Machine& m) { ClearTerminal(m); }, false},
        {"emptying the messages", [](Machine& m) { ClearMessages(m); }, false},
    };
    OptionSet options;
    const bool extendedOps = false;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.Name);
        options.InterOPT = false;
        const std::array<std::unique_ptr<Machine>, 2> both = {OpenedMachine(options, extendedOps, true),
                                                              OpenedMachine(options, extendedOps, true)};
        // "PC = 0" takes the option as it is now: the enable changes with the edit.
        options.InterOPT = true;
        for (const auto& machine : both) {
            TerminalAppend(*machine, QStringLiteral("vorher"));
            TerminalNewLine(*machine);
            machine->Messages.Lines.push_back(QStringLiteral("eine Meldung"));
            machine->Carry = true;  // the label still reads "????"
            StartJournal(*machine);
            Step(*machine);
            Step(*machine);
            edit.Apply(*machine);
        }
        Machine& stepped = *both[0];
        Step(stepped);
        ASSERT_EQ(StepBack(stepped), BackStepResult::SteppedBack);
        EXPECT_EQ(StepBack(stepped), BackStepResult::NothingToUndo);
        EXPECT_EQ(MachineDifference(stepped, *both[1], {true, !edit.MarksLine}), "");
    }
}

// A key typed after a back-step makes a new future: the key that the undone instructions
// had taken is not replayed.
TEST_F(BackStepTest, ARequestAfterABackStepDropsTheReplay)
{
    Options.InterOPT = true;
    Options.IsrAddress = 0x0100;
    StartJournal(machine);
    Open({Nop, Nop, Nop, Nop, Nop});
    Step(machine);
    ASSERT_TRUE(TerminalKeyRequest(machine, 'a'));
    Step(machine);  // the interrupt is taken at its end
    EXPECT_EQ(machine.PC, 0x0100);

    // Replayed: the same key at the same instruction.
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, 0x0002);
    EXPECT_EQ(PeekWord(machine, KeyData), 0);
    EXPECT_EQ(machine.PendingInterrupt, NoInterrupt);
    EXPECT_TRUE(InterruptEnabled(machine));
    Step(machine);
    EXPECT_EQ(machine.PC, 0x0100);
    EXPECT_EQ(PeekWord(machine, KeyData), 'a');

    // A new key instead.
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.PC, 0);
    Step(machine);
    ASSERT_TRUE(TerminalKeyRequest(machine, 'b'));
    Step(machine);
    EXPECT_EQ(machine.PC, 0x0100);
    EXPECT_EQ(PeekWord(machine, KeyData), 'b');
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    Step(machine);
    EXPECT_EQ(PeekWord(machine, KeyData), 'b');
}

}  // namespace
