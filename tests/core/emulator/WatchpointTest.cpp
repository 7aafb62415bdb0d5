// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"
#include "RandomRun.h"

#include "emulator/BackStep.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/RunControl.h"
#include "emulator/Watchpoints.h"

#include <algorithm>
#include <functional>
#include <random>

using namespace q5;

namespace {

using WatchpointTest = MachineTest;

// Runs short programs with watches on memory words and registers, and checks that Run, Step and
// StepOver stop right after the instruction that touched a watched one. A table of cases covers
// the ways a word or register can be read or written, each giving the expected source, address and
// instruction count. Further tests follow watches through back steps, a new opening, counting and
// the message text. The last test steps random programs and compares the hit predicted before each
// step with the writes a recording view then sees. Opening a program drops the watches, so each
// test sets them after Open.
constexpr Word Nop = 0x2000;       // MOV R0, R0
constexpr Word Movi1_7 = 0x3471;   // MOVI R1, 7
constexpr Word Movi1_0 = 0x3401;   // MOVI R1, 0
// The offset in the instruction counts words: with R2 = 0x8000, 1(R2) is the word at 0x8002.
constexpr Word Stw1_1R2 = 0x5121;  // STW R1, 1(R2)
// With R2 = 0x8000 this reads 0x8004; with R2 = 0xFFFE the sum wraps round to 0x0002.
constexpr Word Ldw3_2R2 = 0x4223;  // LDW R3, 2(R2)
constexpr Word Ldw3_0R4 = 0x4043;  // LDW R3, 0(R4)
constexpr Word Push1 = 0x1601;     // PUSH R1
constexpr Word Pop3 = 0x1A03;      // POP R3
// Placed at 0x0002, the next instruction is at 0x0004, so the entry word is the one at 0x0006.
constexpr Word Bsri2 = 0x7002;     // BSRI: the entry address is in the word 2 bytes past the next
constexpr Word Prstr5 = 0x0825;    // .PRSTR R5
constexpr Word Trap1 = 0xD001;     // TRAP 1
// The distance is in bytes from the next instruction: Jsr + 2 at address 0 goes to 0x0004.
constexpr Word Jsr = 0x9000;       // JSR, plus the distance
constexpr Word Halt = 0xF000;

// One program, one watch and the stop it should lead to. Where Fires is false, Source and
// InstructionAddress are not looked at.
struct WatchCase {
    const char* Name;
    std::vector<Word> Words;  // from address 0, word i on line i + 1
    // Called after the program is opened and before the watch is set; may be null when the case
    // needs no preparation.
    std::function<void(OptionSet&, bool& extendedOps, Machine&, ScriptedPump&)> Setup;
    WatchTarget Target;
    // 0 sets no watch at all, which the last case uses.
    std::uint8_t Access;
    // The expected stop; Fires false: the run reaches the HALT at the end.
    bool Fires;
    WatchSource Source;
    Word InstructionAddress;
    // Instructions executed up to the stop, including the one that touched the watched word, or
    // the HALT if nothing fires.
    std::uint32_t Count;
};

// Shared by the cases that load or store through R2: 1(R2) is then 0x8002 and 2(R2) is 0x8004.
void R2AtRam(OptionSet&, bool&, Machine& m, ScriptedPump&) { m.R[2] = 0x8000; }

// One case a few lines: the table keeps its hand-made layout, clang-format would give each
// field a line.
// clang-format off
const std::vector<WatchCase>& Cases()
{
    static const std::vector<WatchCase> cases = {
        {"STW writes the watched RAM word, the same value it held",
         {Nop, Movi1_7, Stw1_1R2, Nop, Halt},
         [](OptionSet&, bool&, Machine& m, ScriptedPump&) {
             // The STW goes to 0x8002, which already holds the 7 that MOVI puts into R1. The watch
             // must fire on the access, not on a change of value.
             m.R[2] = 0x8000;
             PokeWord(m, 0x8002, 7);
         },
         MemoryWatch(0x8002), WatchWrite, true, WatchSource::Instruction, 0x0004, 3},
        {"an odd address watches the word below",
         {Movi1_7, Stw1_1R2, Halt}, R2AtRam, MemoryWatch(0x8003), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"STW to another word", {Movi1_7, Stw1_1R2, Halt}, R2AtRam, MemoryWatch(0x8004), WatchWrite, false, {}, 0, 3},
        {"PUSH writes below SP",
         {Movi1_7, Push1, Halt},
         [](OptionSet&, bool& extendedOps, Machine& m, ScriptedPump&) {
             extendedOps = true;
             // PUSH lowers SP by 2 before it stores, so the word lands at 0x800E and not at
             // 0x8010.
             m.SP = 0x8010;
         },
         MemoryWatch(0x800E), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"the Interrupt button stores its cause",
         {Nop, Nop, Nop, Halt},
         [](OptionSet&, bool&, Machine& m, ScriptedPump& pump) {
             SetInterruptEnabled(m, true);
             // The store comes from the request and not from an instruction. The hit still names
             // the instruction at 0x0002, but with Request as its source.
             pump.Actions[2] = [&m] { InterruptButtonRequest(m); };
         },
         MemoryWatch(InterruptCause), WatchWrite, true, WatchSource::Request, 0x0002, 2},
        {"LDW reads the watched word", {Nop, Ldw3_2R2, Halt}, R2AtRam, MemoryWatch(0x8004), WatchRead, true,
         WatchSource::Instruction, 0x0002, 2},
        {"LDW past $FFFF reads from the start of memory",
         {Nop, Ldw3_2R2, Halt}, [](OptionSet&, bool&, Machine& m, ScriptedPump&) { m.R[2] = 0xFFFE; },
         MemoryWatch(0x0002), WatchRead, true, WatchSource::Instruction, 0x0002, 2},
        {"STW writes the last word", {Movi1_7, Stw1_1R2, Halt}, [](OptionSet&, bool&, Machine& m, ScriptedPump&) { m.R[2] = 0xFFFC; },
         MemoryWatch(0xFFFE), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"LDW passes a write watch", {Nop, Ldw3_2R2, Halt}, R2AtRam, MemoryWatch(0x8004), WatchWrite, false, {}, 0, 3},
        {"STW passes a read watch", {Movi1_7, Stw1_1R2, Halt}, R2AtRam, MemoryWatch(0x8002), WatchRead, false, {}, 0, 3},
        {"a ROM word read as data",
         {Nop, Ldw3_0R4, Halt, 0x1234}, [](OptionSet&, bool&, Machine& m, ScriptedPump&) { m.R[4] = 0x0006; },
         MemoryWatch(0x0006), WatchRead, true, WatchSource::Instruction, 0x0002, 2},
        {"POP reads at SP",
         {Nop, Pop3, Halt},
         [](OptionSet&, bool& extendedOps, Machine& m, ScriptedPump&) {
             extendedOps = true;
             // POP reads at SP before raising it, so here the watched address is SP itself, unlike
             // in the PUSH case.
             m.SP = 0x8010;
         },
         MemoryWatch(0x8010), WatchRead, true, WatchSource::Instruction, 0x0002, 2},
        {"BSRI reads its entry word", {Nop, Bsri2, Halt, 0x0004}, nullptr, MemoryWatch(0x0006), WatchRead, true,
         WatchSource::Instruction, 0x0002, 2},
        {".PRSTR reads up to the closing zero",
         {Nop, Prstr5, Halt},
         [](OptionSet&, bool&, Machine& m, ScriptedPump&) {
             // One character per word. The word at 0x8004 is still 0 from the clearing of memory
             // before the case; reading that terminator is what should fire the watch.
             m.R[5] = 0x8000;
             PokeWord(m, 0x8000, 'A');
             PokeWord(m, 0x8002, 'B');
         },
         MemoryWatch(0x8004), WatchRead, true, WatchSource::Instruction, 0x0002, 2},
        {"an instruction fetch is no read", {Nop, Nop, Halt}, nullptr, MemoryWatch(0x0002), WatchRead, false, {}, 0, 3},
        {"the MMU maps the store onto the watched physical word",
         {Movi1_7, Stw1_1R2, Halt},
         [](OptionSet& options, bool&, Machine& m, ScriptedPump&) {
             options.MMUopt = true;
             m.R[2] = 0x8000;
             // The store address 0x8002 goes through MMU register 8 and comes out as 0x9002. The
             // watch is on that physical word, so a check of the address before mapping would miss
             // it.
             m.MmuRegisters[8] = 0x9000;
         },
         MemoryWatch(0x9002), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"MOVI writes the register, the same value it held",
         {Nop, Movi1_0, Halt}, nullptr, RegisterWatch(1), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"LDW writes its register", {Nop, Ldw3_2R2, Halt}, R2AtRam, RegisterWatch(3), WatchWrite, true,
         WatchSource::Instruction, 0x0002, 2},
        {"a JSR writes R15",
         {Nop, static_cast<Word>(Jsr + 2), Halt, Halt}, nullptr, RegisterWatch(15), WatchWrite, true,
         WatchSource::Instruction, 0x0002, 2},
        {"PUSH writes SP",
         {Nop, Push1, Halt},
         [](OptionSet&, bool& extendedOps, Machine& m, ScriptedPump&) {
             extendedOps = true;
             m.SP = 0x8010;
         },
         RegisterWatch(SpRow), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"TRAP writes EPC",
         {Nop, Trap1, Halt},
         [](OptionSet& options, bool&, Machine&, ScriptedPump&) { options.Trap_opt = true; },
         RegisterWatch(EpcRow), WatchWrite, true, WatchSource::Instruction, 0x0002, 2},
        {"interrupt entry writes EPC after the instruction",
         {Nop, Nop, Nop, Halt},
         [](OptionSet&, bool&, Machine& m, ScriptedPump& pump) {
             // The NOP at 0x0002 does not write EPC; the interrupt entry that follows it does. The
             // hit names that NOP and gives InterruptEntry as the source.
             pump.Actions[1] = [&m] { ClockTickRequest(m); };
         },
         RegisterWatch(EpcRow), WatchWrite, true, WatchSource::InterruptEntry, 0x0002, 2},
        {"no watch", {Nop, Movi1_7, Halt}, nullptr, RegisterWatch(1), 0, false, {}, 0, 3},
    };
    return cases;
}
// clang-format on

// Go with one watch set; the machine stops after the instruction that touched it.
TEST_F(WatchpointTest, GoStopsAfterTheInstructionThatTouchedTheWatchedWord)
{
    // All cases share the fixture's one machine, so options, pump, registers and memory are reset
    // first; otherwise an MMU option or a pump action of one case would reach the next.
    for (const WatchCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Options = OptionSet{};
        ExtendedOps = false;
        Pump.Actions.clear();
        Pump.Executed = 0;
        machine.R = {};
        machine.SP = 0;
        // Has to come before Open, or it would wipe the program just loaded.
        machine.Memory.fill(0);
        Open(c.Words);
        if (c.Setup) c.Setup(Options, ExtendedOps, machine, Pump);
        // Set last, because Open would drop it again.
        SetWatch(machine, c.Target, c.Access);

        ::Run(machine);

        EXPECT_EQ(machine.InstructionCount, c.Count);
        if (!c.Fires) {
            EXPECT_EQ(machine.LastStop, StopCause::Halt);
            EXPECT_FALSE(machine.Watches.Hit.has_value());
            // The checks below are about a hit, which this case must not have.
            continue;
        }
        EXPECT_EQ(machine.LastStop, StopCause::Watchpoint);
        // A failure and a continue instead of an ASSERT: the remaining cases still run, and the
        // empty hit is not dereferenced below.
        if (!machine.Watches.Hit) {
            ADD_FAILURE() << "no watchpoint fired";
            continue;
        }
        const WatchHit& hit = *machine.Watches.Hit;
        EXPECT_EQ(hit.Target, c.Target.IsRegister ? c.Target : MemoryWatch(c.Target.Where));
        EXPECT_EQ(hit.Access, c.Access);
        EXPECT_EQ(hit.Source, c.Source);
        EXPECT_EQ(hit.InstructionAddress, c.InstructionAddress);
        EXPECT_EQ(hit.InstructionWord, c.Words[c.InstructionAddress / 2]);
        EXPECT_EQ(hit.Line, c.InstructionAddress / 2 + 1);
    }
}

TEST_F(WatchpointTest, StepReportsTheHitAndTheNextStepForgetsIt)
{
    Open({Movi1_7, Stw1_1R2, Nop, Halt});
    machine.R[2] = 0x8000;
    SetWatch(machine, MemoryWatch(0x8002), WatchWrite);
    Step(machine);
    // MOVI only writes R1, which is not watched.
    EXPECT_FALSE(machine.Watches.Hit.has_value());
    Step(machine);
    ASSERT_TRUE(machine.Watches.Hit.has_value());
    EXPECT_EQ(machine.Watches.Hit->InstructionAddress, 0x0002);
    EXPECT_TRUE(machine.Stopped);
    // The NOP touches nothing watched, so a hit still present after it could only be the one left
    // by the STW.
    Step(machine);
    EXPECT_FALSE(machine.Watches.Hit.has_value());
}

TEST_F(WatchpointTest, StepOverStopsInsideTheSubroutine)
{
    // 0: JSR to 4 / 2: HALT / 4: NOP / 6: STW R1, 1(R2) / 8: NOP / 10: JMP R15
    Open({Jsr + 2, Halt, Nop, Stw1_1R2, Nop, 0xC00F});
    // Makes the STW inside the subroutine write 0x8002, the watched word.
    machine.R[2] = 0x8000;
    SetWatch(machine, MemoryWatch(0x8002), WatchWrite);
    StepOver(machine);
    EXPECT_EQ(machine.LastStop, StopCause::Watchpoint);
    // The run stopped after the STW at 0x0006, before the JMP R15 that would have ended the step
    // over.
    EXPECT_EQ(machine.PC, 0x0008);
    // The watch stop must also give up the pending return address, or a later run could still stop
    // at 0x0002 for this step over.
    EXPECT_EQ(machine.StepOverTarget, NoStepOverTarget);
    // The same program again, now without a watch, since opening dropped it: the step over runs
    // through the subroutine and ends at the return address 0x0002.
    Open({Jsr + 2, Halt, Nop, Stw1_1R2, Nop, 0xC00F});
    StepOver(machine);
    EXPECT_EQ(machine.LastStop, StopCause::StepOverReturn);
    EXPECT_EQ(machine.PC, 0x0002);
}

TEST_F(WatchpointTest, WatchesSurviveBackStepsAndEndWithTheNextOpening)
{
    Open({Movi1_7, Stw1_1R2, Nop, Halt});
    // The back steps below need the journal to record the two runs.
    StartJournal(machine);
    machine.R[2] = 0x8000;
    SetWatch(machine, MemoryWatch(0x8002), WatchWrite | WatchRead);
    SetWatch(machine, RegisterWatch(1), WatchWrite);
    ::Run(machine);
    EXPECT_EQ(machine.InstructionCount, 1u);  // MOVI R1 first
    ::Run(machine);
    // The second run went on from 0x0002 and stopped after the STW there.
    EXPECT_EQ(machine.PC, 0x0004);
    // One back step undoes the STW and the next the MOVI, so the program is at address 0 again.
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    ASSERT_EQ(StepBack(machine), BackStepResult::SteppedBack);
    EXPECT_EQ(WatchOf(machine, MemoryWatch(0x8002)), WatchWrite | WatchRead);
    ::Run(machine);
    ASSERT_TRUE(machine.Watches.Hit.has_value());
    // The register watch fires first again, on the MOVI at address 0, which shows that it too
    // survived the way back.
    EXPECT_EQ(machine.Watches.Hit->Target, RegisterWatch(1));

    Open({Movi1_7, Stw1_1R2, Nop, Halt});
    EXPECT_FALSE(AnyWatch(machine));
    EXPECT_EQ(WatchOf(machine, MemoryWatch(0x8002)), 0);
    EXPECT_EQ(WatchOf(machine, RegisterWatch(1)), 0);
}

// The way back ends before the last instruction that touched a watched word, whether the
// watch was set before the run or only afterwards.
TEST_F(WatchpointTest, BackToStopEndsBeforeTheInstructionThatTouchedTheWatchedWord)
{
    const struct {
        const char* Name;
        WatchTarget Target;
        std::uint8_t Access;
        // The address of the touching instruction itself, as the way back also undoes that
        // instruction. With no match it goes back to the start of the run, 0x0000.
        Word Pc;  // where the way back ends
    } cases[] = {
        {"store", MemoryWatch(0x8002), WatchWrite, 0x0004},
        {"load", MemoryWatch(0x8002), WatchRead, 0x0008},
        {"register", RegisterWatch(3), WatchWrite, 0x0008},
        {"untouched word", MemoryWatch(0x8004), WatchWrite, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // MOVI R1, 7 / NOP / STW R1, 1(R2) / NOP / LDW R3, 1(R2) / NOP / HALT
        Open({Movi1_7, Nop, Stw1_1R2, Nop, 0x4123, Nop, Halt});
        StartJournal(machine);
        machine.R[2] = 0x8000;
        ::Run(machine);
        // The run has to reach the HALT without interruption, so that the journal holds the whole
        // program before a watch exists.
        ASSERT_EQ(machine.LastStop, StopCause::Halt);
        SetWatch(machine, c.Target, c.Access);
        EXPECT_EQ(StepBackToPreviousStop(machine), BackStepResult::SteppedBack);
        EXPECT_EQ(machine.PC, c.Pc);
    }
}

TEST_F(WatchpointTest, SetWatchCountsTheWatchedWordsForTheRunLoop)
{
    SetWatch(machine, MemoryWatch(0x8000), WatchRead | WatchWrite);
    // An odd address means the word below it, so this replaces the access set just before and adds
    // nothing to the count.
    SetWatch(machine, MemoryWatch(0x8001), WatchRead);    // the same word
    SetWatch(machine, RegisterWatch(PcRow), WatchWrite);  // not watchable
    SetWatch(machine, RegisterWatch(IrRow), WatchWrite);
    // The read part is dropped for registers, so only the write watch remains.
    SetWatch(machine, RegisterWatch(SpRow), WatchRead | WatchWrite);  // registers: writes only
    // One memory word and SP; the PC and IR rows were not taken.
    EXPECT_EQ(machine.Watches.Count, 2);
    EXPECT_EQ(WatchOf(machine, MemoryWatch(0x8000)), WatchRead);
    EXPECT_EQ(WatchOf(machine, RegisterWatch(PcRow)), 0);
    EXPECT_EQ(WatchOf(machine, RegisterWatch(SpRow)), WatchWrite);
    SetWatch(machine, MemoryWatch(0x8000), 0);
    EXPECT_TRUE(AnyWatch(machine));
    SetWatch(machine, RegisterWatch(SpRow), 0);
    // Removing a watch that is already gone must not lower the count a second time, or it would
    // end at -1.
    SetWatch(machine, RegisterWatch(SpRow), 0);
    EXPECT_EQ(machine.Watches.Count, 0);
    EXPECT_FALSE(AnyWatch(machine));
}

TEST_F(WatchpointTest, DescribeWatchStopNamesTheWordAndTheInstruction)
{
    // The texts show the offset in bytes, so the STW with word offset 1 reads 2(R2). A hit without
    // a line leaves out the line part, and a request names no instruction at all.
    const struct {
        WatchHit Hit;
        bool Dollar;
        const char* Text;
    } cases[] = {
        {{MemoryWatch(0x8002), WatchWrite, WatchSource::Instruction, 0x0012, Stw1_1R2, 7},
         false,
         "Watchpoint [0x8002] geschrieben von 0x0012 (Zeile 7): STW R1, 2(R2)"},
        {{MemoryWatch(0x0040), WatchRead, WatchSource::Instruction, 0x0012, Ldw3_0R4, 7},
         true,
         "Watchpoint [$0040] gelesen von $0012 (Zeile 7): LDW R3, 0(R4)"},
        {{RegisterWatch(EpcRow), WatchWrite, WatchSource::InterruptEntry, 0x0100, Nop, NoLine},
         false,
         "Watchpoint EPC geschrieben beim Interrupt nach 0x0100: MOV R0, R0"},
        {{MemoryWatch(KeyData), WatchWrite, WatchSource::Request, 0x0100, Nop, 3},
         false,
         "Watchpoint [0x7004] geschrieben von der Interrupt-Anforderung"},
    };
    for (const auto& c : cases) {
        // Chooses between $ and 0x as the prefix of the addresses in the text.
        Options.dolopt = c.Dollar;
        EXPECT_EQ(DescribeWatchStop(machine, c.Hit).toStdString(), c.Text);
    }
}

// Sees every write as the window does with Animation on: each stored word and each
// register row, including stores of an unchanged value.
struct WriteRecorder : EmulatorView {
    std::vector<Word> Words;
    std::vector<int> Rows;
    // Clears the lowest bit, so a store to 0x8003 is recorded as 0x8002, the form in which the
    // hit's target is compared further down.
    void NoteWrite(Word address, Word) override { Words.push_back(static_cast<Word>(address & ~1u)); }
    void ShowRegister(int row) override { Rows.push_back(row); }
    // SP and EPC are announced by calls of their own; recording them as rows lets the test look up
    // all registers in one list.
    void ShowStackPointer() override { Rows.push_back(SpRow); }
    void ShowEpc() override { Rows.push_back(EpcRow); }
};

// Execute never looks at the watches; WatchHitOfInstructionAtPc works out beforehand what an
// instruction will write. Over random programs (MMU, odd addresses, devices, ROM, traps,
// the extended instructions) its answer must match what the instruction then did write.
TEST(WatchpointPrediction, MatchesWhatTheInstructionThenWrites)
{
    constexpr Word Candidates[] = {0x7000, 0x7002, 0x7004, 0x700A, 0x7010, 0x8000, 0x8002, 0x8004,
                                   0x8006, 0x8010, 0x8012, 0x0000, 0x0006, 0x0010, 0x0040, 0xFFFE};
    int hits = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        // The seed decides the program and the watches alike, so the seed in a failure's trace is
        // enough to repeat it.
        const RandomProgram program(seed);
        RandomRun run(program, false);
        Machine& m = run.Machine();
        WriteRecorder writes;
        m.View = &writes;
        // Without Animation the view would not be told of each write, and the recorder would miss
        // some.
        m.Animation = true;
        std::mt19937 random(seed);
        // The same address may be drawn twice, which just sets the same watch again.
        for (int i = 0; i < 4; ++i) SetWatch(m, MemoryWatch(Candidates[random() % std::size(Candidates)]), WatchWrite);
        // A draw of the PC row sets nothing, as that row cannot be watched.
        for (int i = 0; i < 3; ++i) SetWatch(m, RegisterWatch(static_cast<int>(random() % RegisterRows)), WatchWrite);
        for (int step = 0; step < 60; ++step) {
            writes.Words.clear();
            writes.Rows.clear();
            // Must come before the step, while registers and memory still hold what the
            // instruction will work from.
            const std::optional<WatchHit> predicted = WatchHitOfInstructionAtPc(m);
            Step(m);
            bool watchedWrite = false;
            // Only write watches are set here, so any access other than 0 means that a watched
            // word was written.
            for (const Word address : writes.Words) watchedWrite |= WatchOf(m, MemoryWatch(address)) != 0;
            for (const int row : writes.Rows) watchedWrite |= WatchOf(m, RegisterWatch(row)) != 0;
            // Fails both ways: for a write that was not predicted and for a predicted one that did
            // not happen.
            ASSERT_EQ(predicted.has_value(), watchedWrite) << "step " << step << " IR " << m.IR;
            if (!predicted) continue;
            ++hits;
            const WatchTarget target = predicted->Target;
            // An instruction can write several watched places while the prediction names one, so
            // it is enough that this one is among those recorded.
            const bool written = target.IsRegister
                ? std::count(writes.Rows.begin(), writes.Rows.end(), target.Where) > 0
                : std::count(writes.Words.begin(), writes.Words.end(), target.Where) > 0;
            EXPECT_TRUE(written) << "step " << step;
            EXPECT_EQ(predicted->InstructionAddress, m.InstructionAddress);
            EXPECT_EQ(predicted->InstructionWord, m.IR);
        }
    }
    EXPECT_GT(hits, 300);  // the programs do reach the watched words
}

}  // namespace
