// SPDX-License-Identifier: GPL-3.0-or-later
// The history read from the journal against what really happened: a short program whose
// lines are written out, and random programs whose every "after" value must be the state
// seen when stepping forward.
#include "../assembler/AssembleHelpers.h"
#include "MachineFixture.h"
#include "RandomRun.h"

#include "assembler/AddressLabels.h"
#include "emulator/BackStep.h"
#include "emulator/Execute.h"
#include "emulator/FormatWord.h"
#include "emulator/InstructionHistory.h"
#include "emulator/RunControl.h"

#include <algorithm>
#include <string>

using namespace q5;

namespace {

// The path is 4 + 1 = 5 in R3, 8 << 12 = 0x8000 in R4, and a store to 0x8002. The comparison with
// 5 then sets the carry, so BT passes over the first HALT; the subroutine prints R3 and returns to
// the second HALT, which makes 11 instructions.
const char* const ShortProgram =
    "START:  MOVI R3, 4\n"     // 1
    "        ADDI R3, 1\n"     // 2
    "        MOVI R4, 8\n"     // 3
    "        LSLI R4, 12\n"    // 4
    "        STW R3, 2(R4)\n"  // 5
    "        CMPEI R3, 5\n"    // 6
    "        BT SKIP\n"        // 7
    "        HALT\n"           // 8
    "SKIP:   JSR SHOW\n"       // 9
    "        HALT\n"           // 10
    "SHOW:   .PRDEZ R3\n"      // 11
    "        JMP R15\n";       // 12

class InstructionHistoryTest : public MachineTest {
protected:
    // Options must be set before the call, since they steer the assembling too. The return type
    // has to be void because ASSERT_TRUE leaves the function with a plain return.
    void OpenAssembled(const char* source)
    {
        m_assembled = std::make_unique<Assembled>(AssembleText(source, Options));
        ASSERT_TRUE(m_assembled->Errors().empty());
        // The assembled source decides this, for example through .EXTOP, so it is copied before
        // the program is opened and run.
        ExtendedOps = m_assembled->Asm.ExtendedOps;
        StartJournal(machine);
        OpenEmulator(machine, m_assembled->Asm.Code);
        // Gives the reader names for addresses, so that a branch reads as "BT SKIP".
        m_labels = AddressLabels(m_assembled->Asm.Symbols);
    }

    // With the defaults the whole history is returned, oldest entry first. Entries numbered up to
    // and including "after" are left out, and "most" keeps the newest of the rest.
    std::vector<std::string> Lines(std::size_t most = WholeHistory, std::uint64_t after = 0)
    {
        std::vector<std::string> lines;
        for (const HistoryEntry& entry : ReadHistory(machine, m_labels, most, after))
            lines.push_back(HistoryLine(entry, Options).toStdString());
        return lines;
    }

    void StepTimes(int count)
    {
        for (int i = 0; i < count; ++i) Step(machine);
    }

private:
    std::unique_ptr<Assembled> m_assembled;
    QHash<Word, QString> m_labels;
};

}  // namespace

TEST_F(InstructionHistoryTest, EachStepWithItsChanges)
{
    OpenAssembled(ShortProgram);
    StepTimes(11);
    // The tab-separated fields are number, address, instruction word, text, source line and
    // changes. The PC is not reported as a change, so a branch that does nothing else ends in an
    // empty field.
    const std::vector<std::string> expected = {
        "1\t0x0000\t0x3443\tMOVI R3, 4\t1\tR3: 0x0000 -> 0x0004",
        "2\t0x0002\t0x3513\tADDI R3, 1\t2\tR3: 0x0004 -> 0x0005",
        "3\t0x0004\t0x3484\tMOVI R4, 8\t3\tR4: 0x0000 -> 0x0008",
        "4\t0x0006\t0x38C4\tLSLI R4, 12\t4\tR4: 0x0008 -> 0x8000",
        "5\t0x0008\t0x5143\tSTW R3, 2(R4)\t5\t[0x8002] := 0x0005",
        "6\t0x000A\t0x3C53\tCMPEI R3, 5\t6\tCarry 0 -> 1",
        "7\t0x000C\t0xA002\tBT SKIP\t7\t",
        "8\t0x0010\t0x9002\tJSR SHOW\t9\tR15: 0x0000 -> 0x0012",
        "9\t0x0014\t0x0803\t.PRDEZ R3\t11\tTerminal \"5\"",
        "10\t0x0016\t0xC00F\tJMP R15\t12\t",
        "11\t0x0012\t0xF000\tHALT\t10\t",
    };
    EXPECT_EQ(Lines(), expected);
    // The newest few, and those after a number: what the window and the trace ask for.
    EXPECT_EQ(Lines(3), std::vector<std::string>(expected.end() - 3, expected.end()));
    EXPECT_EQ(Lines(WholeHistory, 9), std::vector<std::string>(expected.end() - 2, expected.end()));
    // Both limits together: after 5 leaves entries 6 to 11, and the newest two of them are 10 and
    // 11.
    EXPECT_EQ(Lines(2, 5), std::vector<std::string>(expected.end() - 2, expected.end()));
}

TEST_F(InstructionHistoryTest, ReadingLeavesTheJournalAsItWas)
{
    OpenAssembled(ShortProgram);
    StepTimes(6);
    // The top pointer and the position are compared around the reading, because a reader that
    // moved either would make later back-steps undo the wrong entries.
    const std::uint8_t* top = machine.Journal.Top();
    const std::uint64_t position = machine.Journal.Position;
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(machine.Journal.Top(), top);
    EXPECT_EQ(machine.Journal.Position, position);
    EXPECT_EQ(Lines(), before);

    // Back-steps still undo all six, and the history follows them.
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(Lines(), std::vector<std::string>(before.begin(), before.end() - 1));
    // With the one above this makes six back-steps for six steps, so R3 is 0 again and no entry is
    // left.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(machine.R[3], 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(InstructionHistoryTest, InterruptsStackAndDevices)
{
    // Makes the history write addresses and values with $ instead of 0x.
    Options.dolopt = true;
    Options.Trap_opt = true;
    // The vector of TRAP n lies at this address + 2 * n, so TRAP 1 reads 0x0102. The word there
    // takes up two bytes, which puts ISR at 0x0104.
    Options.IsrAddress = 0x0100;
    OpenAssembled(
        ".EXTOP\n"
        "        MOVI R1, 7\n"     // 2
        "        LSLI R1, 12\n"    // 3: 0x7000
        "        MOVI R2, 9\n"     // 4
        "        STW R2, 2(R1)\n"  // 5: the display
        "        MOVI R6, 9\n"     // 6
        "        LSLI R6, 12\n"    // 7: 0x9000
        "        MOV SP, R6\n"     // 8
        "        .PUSH R2\n"       // 9
        "        TRAP 1\n"         // 10
        "        .ORG 0x0102\n"    // the vector of TRAP 1
        "        .DEFW ISR\n"
        "ISR:    RFI\n");  // 13
    // Eight instructions up to .PUSH, then TRAP and RFI. Entering the handler is no step of its
    // own: the new EPC and the interrupt belong to the entry of the TRAP.
    StepTimes(10);
    const std::vector<std::string> expected = {
        "1\t$0000\t$3471\tMOVI R1, 7\t2\tR1: $0000 -> $0007",
        "2\t$0002\t$38C1\tLSLI R1, 12\t3\tR1: $0007 -> $7000",
        "3\t$0004\t$3492\tMOVI R2, 9\t4\tR2: $0000 -> $0009",
        "4\t$0006\t$5112\tSTW R2, 2(R1)\t5\tDisplay: $0000 -> $0009",
        "5\t$0008\t$3496\tMOVI R6, 9\t6\tR6: $0000 -> $0009",
        "6\t$000A\t$38C6\tLSLI R6, 12\t7\tR6: $0009 -> $9000",
        "7\t$000C\t$1206\tMOV SP, R6\t8\tSP: $0000 -> $9000",
        "8\t$000E\t$1602\t.PUSH R2\t9\tSP: $9000 -> $8FFE, [$8FFE] := $0009",
        "9\t$0010\t$D001\tTRAP 1\t10\tEPC: $0000 -> $0012, Interrupt 1",
        "10\t$0104\t$E000\tRFI\t13\tIE 0 -> 1",
    };
    EXPECT_EQ(Lines(), expected);
}

// Over a megabyte of journal lies in two chunks; the reader goes from one to the other
// where the writer went.
TEST_F(InstructionHistoryTest, ReadsAcrossChunks)
{
    OpenAssembled(
        "        MOVI R2, 8\n"
        "        LSLI R2, 12\n"
        "LOOP:   ADDI R1, 1\n"
        "        STW R1, 0(R2)\n"
        "        BR LOOP\n");
    // Runs a batch directly, without the run control, and leaves the machine stopped before its
    // journal is read.
    const auto run = [this](std::uint64_t count) {
        machine.Stopped = false;
        ExecuteWhileRunning(machine, count, false);
        machine.Stopped = true;
    };
    run(300000);
    // If the entries fitted into one chunk, the test would pass without crossing a boundary.
    ASSERT_GT(machine.Journal.BytesUsed(), UndoJournal::ChunkBytes);
    const std::vector<HistoryEntry> all = ReadHistory(machine, {});
    ASSERT_EQ(all.size(), 300000u);
    // Starts behind the two instructions that set up R2. Index i holds instruction number i + 1.
    for (std::size_t i = 2; i < all.size(); ++i) {
        ASSERT_EQ(all[i].Number, i + 1);
        const HistoryEntry& entry = all[i];
        // Round k (from 0) adds to R1 in instruction 3k + 3 and stores it in 3k + 4.
        if (entry.Instruction == QStringLiteral("ADDI R1, 1")) {
            // Number 3k + 3 divided by 3 is k + 1, the value of R1 after round k: index 5 is
            // instruction 6 and takes R1 from 1 to 2. The 100000 rounds exceed 16 bits, hence the
            // cast; round 65535 takes R1 from 0xFFFF to 0.
            const Word now = static_cast<Word>((i + 1) / 3);
            ASSERT_EQ(entry.Changes,
                      QStringList{
                          QStringLiteral("R1: %1 -> %2").arg(FormatWord(Options, now - 1), FormatWord(Options, now))});
        }
    }
}

// A program that prints fast fills the journal with the terminal lines it pushes out; once
// the oldest chunks are gone, the history ends at the oldest whole entry.
TEST_F(InstructionHistoryTest, StopsWhereTheJournalWasCut)
{
    const QString text(4000, u'A');
    // The word at address 2 holds the address of the text. R0 is 0, so 2(R0) loads that pointer
    // into R3, and the zero word after the text ends each print.
    const QByteArray source = QStringLiteral(
                                  "        BR START\n"
                                  "        .DEFW TEXT\n"
                                  "START:  LDW R3, 2(R0)\n"
                                  "LOOP:   .PRSTR R3\n"
                                  "        BR LOOP\n"
                                  "TEXT:   .ASCII \"%1\"\n"
                                  "        .DEFW 0\n")
                                  .arg(text)
                                  .toUtf8();
    OpenAssembled(source.constData());
    std::uint64_t executed = 0;
    // Runs in batches until the journal has dropped something. The limit ends the loop if that
    // does not happen, and the assertion after it then fails.
    while (!machine.Journal.Truncated() && executed < 200000) {
        machine.Stopped = false;
        executed += ExecuteWhileRunning(machine, 1000, false);
        machine.Stopped = true;
    }
    ASSERT_TRUE(machine.Journal.Truncated());
    const std::vector<HistoryEntry> kept = ReadHistory(machine, {});
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), executed);
    EXPECT_EQ(kept.back().Number, executed);
    // Numbers keep counting from the start of the run, also when old entries are gone: with 5000
    // executed and 1200 kept, the first one kept would be number 3801.
    EXPECT_EQ(kept.front().Number, executed - kept.size() + 1);
    EXPECT_EQ(kept.size(), machine.Journal.UndoableEntries());
    // The loop alternates between .PRSTR and BR, so one of the last two entries is a print. Its
    // change must hold the 4000 characters in full.
    const HistoryEntry& print = kept.back().Instruction == QStringLiteral(".PRSTR R3") ? kept.back() : kept.end()[-2];
    EXPECT_EQ(print.Changes, QStringList{QStringLiteral("Terminal \"") + text + u'"'});
}

namespace {

// The parts of a machine an instruction's changes name.
struct Snapshot {
    std::array<Word, 16> R;
    bool Carry;
    Word Sp, Epc, Display;
    std::array<Word, MmuRegisterCount> Mmu;
    bool Enable;
    std::array<Word, MemoryWords> Memory;

    // Copies the values, memory included, because the machine runs on while the snapshots are
    // kept.
    explicit Snapshot(const Machine& m)
        : R(m.R), Carry(m.Carry), Sp(m.SP), Epc(m.EPC), Display(m.DisplayValue), Mmu(m.MmuRegisters),
          Enable(m.InterruptEnable), Memory(m.Memory)
    {
    }
};

// The change texts that tell the difference of two snapshots, sorted.
std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after, const OptionSet& options)
{
    std::vector<QString> texts;
    const auto word = [&options](Word value) { return FormatWord(options, value); };
    // Equal values give no text, so an entry that lists a write of the value already there would
    // fail the comparison. The spelling has to match the history's character by character.
    const auto change = [&](const QString& name, Word old, Word now) {
        if (old != now) texts.push_back(name + QStringLiteral(": ") + word(old) + QStringLiteral(" -> ") + word(now));
    };
    for (int r = 0; r < 16; ++r) change(QStringLiteral("R%1").arg(r), before.R[r], after.R[r]);
    if (before.Carry != after.Carry)
        texts.push_back(QStringLiteral("Carry %1 -> %2").arg(before.Carry).arg(after.Carry));
    change(QStringLiteral("SP"), before.Sp, after.Sp);
    change(QStringLiteral("EPC"), before.Epc, after.Epc);
    change(QStringLiteral("Display"), before.Display, after.Display);
    for (int i = 0; i < MmuRegisterCount; ++i) change(QStringLiteral("MMU%1").arg(i), before.Mmu[i], after.Mmu[i]);
    if (before.Enable != after.Enable)
        texts.push_back(QStringLiteral("IE %1 -> %2").arg(before.Enable).arg(after.Enable));
    // Memory is held as words, so index i stands for address 2 * i: index 0x4001 is written as
    // 0x8002. The history gives just the new value here, without the old one.
    for (int i = 0; i < MemoryWords; ++i)
        if (before.Memory[i] != after.Memory[i])
            texts.push_back(u'[' + word(static_cast<Word>(2 * i)) + QStringLiteral("] := ") + word(after.Memory[i]));
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (const QString& text : texts) sorted.push_back(text.toStdString());
    // Sorted because the order in which an instruction made its changes is not known from two
    // snapshots; PlaceChanges sorts the other side in the same way.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The changes of an entry that name a place, sorted: the events (interrupts, terminal
// output, messages) have no state to compare with.
std::vector<std::string> PlaceChanges(const HistoryEntry& entry)
{
    std::vector<std::string> sorted;
    // The prefixes end in a blank and match events alone; places such as "IE" and "EPC" pass
    // through.
    for (const QString& text : entry.Changes)
        if (!text.startsWith(QStringLiteral("Interrupt ")) && !text.startsWith(QStringLiteral("Terminal ")) &&
            !text.startsWith(QStringLiteral("Meldung ")))
            sorted.push_back(text.toStdString());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

// Random programs with random options and requests, stepped one instruction at a time: each
// entry's changes are exactly the differences between the states before and after it, the
// requests that arrived before it included.
TEST(InstructionHistoryProperty, ChangesAreTheDifferencesSeenSteppingForward)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandomProgram program(seed);
        // Go and the breakpoint line are switched off before the run is built, so that RunTo can
        // advance one instruction at a time without a stop in between.
        program.Go = false;
        program.BreakpointLine = NoEditorLine;
        // A generator of its own draws the length, apart from the program made from the same seed.
        // The product wraps as unsigned arithmetic, which is harmless for a seed.
        std::mt19937 random(seed * 104729u);
        const auto n = std::uniform_int_distribution<std::uint64_t>(1, 80)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", N " + std::to_string(n));

        RandomRun run(program, true);
        // The state before the first instruction has index 0, so states[i] is the state after
        // instruction i and there is one more state than there are entries.
        std::vector<Snapshot> states{Snapshot(run.Machine())};
        for (std::uint64_t i = 1; i <= n; ++i) {
            run.RunTo(i);
            states.emplace_back(run.Machine());
        }
        const std::vector<HistoryEntry> history = ReadHistory(run.Machine(), {});
        // Must hold before the loop, which indexes the history up to n - 1.
        ASSERT_EQ(history.size(), n);
        for (std::uint64_t i = 1; i <= n; ++i) {
            const HistoryEntry& entry = history[i - 1];
            ASSERT_EQ(entry.Number, i);
            ASSERT_EQ(PlaceChanges(entry), Differences(states[i - 1], states[i], program.Options))
                << "instruction " << i << ": " << entry.Instruction.toStdString();
        }
    }
}
