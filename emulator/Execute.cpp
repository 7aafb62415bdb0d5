// SPDX-License-Identifier: GPL-3.0-or-later
// Adding an instruction:
// 1. isa/BaseCodes.h names its base code; a slot in isa/Mnemonics.cpp (name, base code,
//    format) lets the assembler and the disassembler know it.
// 2. Its case in Execute's switch below: Q5_GROUP_CASES when the sub field is an operand,
//    a case on OpcodeOf otherwise. Before each change, the old value goes to the journal
//    (RecordResult, or JournalRecords.h), or a back-step cannot undo it; a register is
//    shown through ShowRegisterIfAnimated. Rare or long work goes through outOfLine, so
//    the loop of the common instructions stays small.
// 3. emulator/Watchpoints.cpp: the words it reads or writes (MemoryAccessesOf)
//    and the registers it writes (RegisterRowsWrittenBy).
// 4. Its base code in Bases of tests/core/emulator/RandomRun.cpp, so the property tests of
//    back-steps and watchpoints run it; its effects in ExecuteTest.cpp, its mnemonic in
//    tests/core/isa/InstructionSetTest.cpp.

#include "emulator/Execute.h"

#include "emulator/BackStep.h"
#include "emulator/Carry.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/PrintOperations.h"
#include "emulator/RunControl.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"

#include <type_traits>

namespace q5 {

namespace {

constexpr int ReturnRegister = 15;  // JSR and BSRI leave the return address here

template <typename Journal>
[[gnu::always_inline]] inline void ShowRegisterIfAnimated(Machine& machine, unsigned row, Journal& journal)
{
    if (machine.Animation) [[unlikely]]
        journal.OutOfLine([&] { machine.View->ShowRegister(static_cast<int>(row)); });
}

void ExecuteExtended(Machine& machine, Word ir)
{
    if (!*machine.ExtendedOps) {
        ReportInvalidInstruction(machine);
        return;
    }
    const unsigned x = FirstOf(ir);
    switch (SubOf(ir)) {
    case SubOf(ExtendedMovToSp):
        RecordStackPointer(machine);
        machine.SP = machine.R[x];
        machine.View->ShowStackPointer();
        break;
    case SubOf(ExtendedMovFromSp):
        RecordRegister(machine, x);
        machine.R[x] = machine.SP;
        ShowRegisterIfAnimated(machine, x, machine.Journal);
        break;
    case SubOf(ExtendedPush):
        // The push stores at the untranslated SP; the pop reads through the MMU.
        RecordStackPointer(machine);
        machine.SP = static_cast<Word>(machine.SP - 2);
        machine.View->ShowStackPointer();
        PutMem(machine, machine.SP, machine.R[x], false);
        break;
    case SubOf(ExtendedPop):
        RecordRegister(machine, x);
        machine.R[x] = Fetch(machine, machine.SP, true);
        ShowRegisterIfAnimated(machine, x, machine.Journal);
        RecordStackPointer(machine);
        machine.SP = static_cast<Word>(machine.SP + 2);
        machine.View->ShowStackPointer();
        break;
    default: ReportInvalidInstruction(machine); break;
    }
}

// Execute comes in two copies, with and without the journal, chosen once per batch, so
// the run without it pays nothing for the records of results. With it, the old value of
// the result register and the carry travel to the entry end and go into the journal with
// it as one record: one store and one move of the journal's top per instruction. The
// journaled copy records through an UndoJournal::Writer, the other one through NoJournal;
// either way every out-of-line call goes through its OutOfLine.
struct PendingResult {
    std::uint32_t OldAndBits = 0;  // the old R[n], and above it the ResultBits
};

template <typename Journal> constexpr bool IsWriter = std::is_same_v<Journal, UndoJournal::Writer>;

template <typename Journal>
[[gnu::always_inline]] inline void RecordResult(Machine& machine, PendingResult& result, unsigned d)
{
    if constexpr (IsWriter<Journal>) result.OldAndBits |= machine.R[d] | (ResultRecorded | d) << 16;
}

// Groups 2 and 3 write their result into R[d] also when it is unchanged (compares,
// invalid sub codes), so the row is shown as after any other result.
template <typename Journal>
[[gnu::always_inline]] inline void WriteResult(Machine& machine, Journal& journal, PendingResult& result, unsigned d,
                                               unsigned value)
{
    RecordResult<Journal>(machine, result, d);
    machine.R[d] = static_cast<Word>(value);
    ShowRegisterIfAnimated(machine, d, journal);
}

template <typename Journal>
[[gnu::always_inline]] inline void WriteResultAndCarry(Machine& machine, Journal& journal, PendingResult& result,
                                                       unsigned d, unsigned value, bool carry)
{
    if constexpr (IsWriter<Journal>)
        if (carry != machine.Carry)
            result.OldAndBits = (ResultCarryChanged | (machine.Carry ? ResultOldCarry : 0)) << 16;
    SetCarry(machine, carry, journal);
    WriteResult(machine, journal, result, d, value);
}

inline Word ShiftRightArithmetic(unsigned value, unsigned count)
{
    return static_cast<Word>(static_cast<std::int16_t>(value) >> count);
}

inline std::int16_t Signed(unsigned value) { return static_cast<std::int16_t>(value); }

// The sixteen opcodes (group and sub) of the group of a base code, for groups whose sub
// field is no opcode. This macro and the dispatch table below keep their hand-made layout:
// clang-format cannot tell the macro from a statement.
// clang-format off
#define Q5_GROUP_CASES(base)                                                                   \
    case GroupOf(base) * 16 + 0: case GroupOf(base) * 16 + 1: case GroupOf(base) * 16 + 2:     \
    case GroupOf(base) * 16 + 3: case GroupOf(base) * 16 + 4: case GroupOf(base) * 16 + 5:     \
    case GroupOf(base) * 16 + 6: case GroupOf(base) * 16 + 7: case GroupOf(base) * 16 + 8:     \
    case GroupOf(base) * 16 + 9: case GroupOf(base) * 16 + 10: case GroupOf(base) * 16 + 11:   \
    case GroupOf(base) * 16 + 12: case GroupOf(base) * 16 + 13: case GroupOf(base) * 16 + 14:  \
    case GroupOf(base) * 16 + 15
// clang-format on

// Breakpoint lines change only between batches (a click handled by the event pump), so a
// batch without any runs a copy of the loop without their test.
bool AnyBreakpointLine(const Machine& machine)
{
    return machine.BreakpointLine >= 0 || !machine.ExtraBreakpoints.Empty();
}

// One dispatch on the high byte (group and sub) keeps the common instructions to a single
// indirect jump.
template <typename Journal, bool LineStops = true>
[[gnu::always_inline]] inline void Execute(Machine& machine, bool followSource, Journal& journal)
{
    PendingResult result;
    if constexpr (IsWriter<Journal>) {
        if (journal.StartNeedsWork()) [[unlikely]]
            journal.OutOfLine([&machine] {
                machine.Journal.Reserve();
                if (machine.Journal.Position == machine.Journal.NextReplay) ReplayInputs(machine);
            });
    }
    const auto outOfLine = [&journal](auto call) { journal.OutOfLine(call); };
    const Word pc = machine.PC;
    const Word ir = Fetch(machine, pc, false, journal);
    machine.IR = ir;
    machine.InstructionAddress = pc;
    machine.PC = static_cast<Word>(pc + 2);

    // The operands, named as the instruction tables name them. They are read in the cases
    // that need them: reading all of them up front costs more than most instructions.
    const unsigned d = FirstOf(ir);
    const unsigned imm = SecondOf(ir);  // also the number of register s
    const auto D = [&machine, d] { return static_cast<unsigned>(machine.R[d]); };
    const auto S = [&machine, imm] { return static_cast<unsigned>(machine.R[imm]); };
    const auto C = [&machine] { return machine.Carry ? 1u : 0u; };
    const auto memoryAddress = [&] { return static_cast<Word>(S() + 2 * SubOf(ir)); };  // sub in words
    const auto branch = [&machine, ir] { machine.PC = static_cast<Word>(machine.PC + BranchDisplacement(ir)); };

    // clang-format off
    switch (OpcodeOf(ir)) {
    Q5_GROUP_CASES(BasePRDEZ): outOfLine([&] { ExecutePrintOperation(machine, ir); }); break;  // group 0
    Q5_GROUP_CASES(ExtendedPush): outOfLine([&] { ExecuteExtended(machine, ir); }); break;  // group 1

    case OpcodeOf(BaseMOV): WriteResult(machine, journal, result, d, S()); break;
    case OpcodeOf(BaseADDU): WriteResult(machine, journal, result, d, D() + S()); break;
    case OpcodeOf(BaseADDC): {
        const unsigned sum = D() + S() + C();
        WriteResultAndCarry(machine, journal, result, d, sum, sum > 0xFFFFu);
        break;
    }
    case OpcodeOf(BaseSUBU): WriteResult(machine, journal, result, d, D() - S()); break;
    case OpcodeOf(BaseAND): WriteResult(machine, journal, result, d, D() & S()); break;
    case OpcodeOf(BaseOR): WriteResult(machine, journal, result, d, D() | S()); break;
    case OpcodeOf(BaseXOR): WriteResult(machine, journal, result, d, D() ^ S()); break;
    case OpcodeOf(BaseNOT): WriteResult(machine, journal, result, d, ~D()); break;
    case OpcodeOf(BaseLSL): WriteResult(machine, journal, result, d, D() << (S() & 15u)); break;
    case OpcodeOf(BaseLSR): WriteResult(machine, journal, result, d, D() >> (S() & 15u)); break;
    case OpcodeOf(BaseASR): WriteResult(machine, journal, result, d, ShiftRightArithmetic(D(), S() & 15u)); break;
    case OpcodeOf(BaseSUBC): WriteResultAndCarry(machine, journal, result, d, D() - S() - C(), D() < S() + C()); break;  // the borrow
    case OpcodeOf(BaseLSLC): WriteResultAndCarry(machine, journal, result, d, D() << 1, (D() & 0x8000u) != 0); break;
    case OpcodeOf(BaseLSRC): WriteResultAndCarry(machine, journal, result, d, D() >> 1, (D() & 1u) != 0); break;
    case OpcodeOf(BaseASRC): WriteResultAndCarry(machine, journal, result, d, (D() >> 1) | (D() & 0x8000u), (D() & 1u) != 0); break;
    case OpcodeOf(UnusedRegisterOpcode):
    case OpcodeOf(UnusedImmediateOpcode):
        outOfLine([&] { ReportInvalidInstruction(machine); });
        WriteResult(machine, journal, result, d, D());
        break;

    case OpcodeOf(BaseCMPE): WriteResultAndCarry(machine, journal, result, d, D(), D() == S()); break;
    case OpcodeOf(BaseCMPNE): WriteResultAndCarry(machine, journal, result, d, D(), D() != S()); break;
    case OpcodeOf(BaseCMPGT): WriteResultAndCarry(machine, journal, result, d, D(), Signed(D()) > Signed(S())); break;
    case OpcodeOf(BaseCMPLT): WriteResultAndCarry(machine, journal, result, d, D(), Signed(D()) < Signed(S())); break;
    case OpcodeOf(BaseMOVI): WriteResult(machine, journal, result, d, imm); break;
    case OpcodeOf(BaseADDI): WriteResult(machine, journal, result, d, D() + imm); break;
    case OpcodeOf(BaseSUBI): WriteResult(machine, journal, result, d, D() - imm); break;
    case OpcodeOf(BaseANDI): WriteResult(machine, journal, result, d, D() & imm); break;
    case OpcodeOf(BaseLSLI): WriteResult(machine, journal, result, d, D() << imm); break;
    case OpcodeOf(BaseLSRI): WriteResult(machine, journal, result, d, D() >> imm); break;
    case OpcodeOf(BaseBSETI): WriteResult(machine, journal, result, d, D() | (1u << imm)); break;
    case OpcodeOf(BaseBCLRI): WriteResult(machine, journal, result, d, D() & ~(1u << imm)); break;
    case OpcodeOf(BaseCMPEI): WriteResultAndCarry(machine, journal, result, d, D(), D() == imm); break;
    case OpcodeOf(BaseRLC): WriteResultAndCarry(machine, journal, result, d, (D() << 1) | C(), (D() & 0x8000u) != 0); break;
    case OpcodeOf(BaseRRC): WriteResultAndCarry(machine, journal, result, d, (D() >> 1) | (C() << 15), (D() & 1u) != 0); break;

    Q5_GROUP_CASES(BaseLDW):
        RecordResult<Journal>(machine, result, d);
        machine.R[d] = Fetch(machine, memoryAddress(), true, journal);
        ShowRegisterIfAnimated(machine, d, journal);
        break;
    Q5_GROUP_CASES(BaseSTW): PutMem(machine, memoryAddress(), static_cast<Word>(D()), true, journal); break;
    Q5_GROUP_CASES(BaseEEPC): outOfLine([&] { ExchangeEpc(machine); }); break;
    Q5_GROUP_CASES(BaseBSRI): {  // the word at the target holds the subroutine's address
        const auto entry = static_cast<Word>(machine.PC + BranchDisplacement(ir));
        RecordResult<Journal>(machine, result, ReturnRegister);
        machine.R[ReturnRegister] = machine.PC;
        ShowRegisterIfAnimated(machine, ReturnRegister, journal);
        machine.PC = Fetch(machine, entry, true, journal);
        break;
    }
    Q5_GROUP_CASES(BaseBR): branch(); break;
    Q5_GROUP_CASES(BaseJSR):
        RecordResult<Journal>(machine, result, ReturnRegister);
        machine.R[ReturnRegister] = machine.PC;
        ShowRegisterIfAnimated(machine, ReturnRegister, journal);
        branch();
        break;
    Q5_GROUP_CASES(BaseBT): if (machine.Carry) branch(); break;
    Q5_GROUP_CASES(BaseBF): if (!machine.Carry) branch(); break;
    Q5_GROUP_CASES(BaseJMP): machine.PC = static_cast<Word>(D()); break;
    Q5_GROUP_CASES(BaseTRAP): outOfLine([&] { ExecuteTrap(machine, ir); }); break;
    Q5_GROUP_CASES(BaseRFI): outOfLine([&] { ReturnFromInterrupt(machine); }); break;
    Q5_GROUP_CASES(BaseHALT):  // PC stays on it, so the next step or Go executes it again
        machine.PC = pc;
        outOfLine([&] { StopMachine(machine, StopCause::Halt); });
        break;
    }
    // clang-format on

    if (machine.PendingInterrupt != NoInterrupt) [[unlikely]]
        outOfLine([&] { TakeInterrupt(machine); });

    // Stop tests. Without any breakpoint line the lookup is skipped.
    if (LineStops && OnBreakpointLine(machine)) [[unlikely]]
        outOfLine([&] { StopMachine(machine, StopCause::Breakpoint); });
    else if (machine.PC == machine.StepOverTarget && machine.StepOverTarget != NoStepOverTarget) [[unlikely]]
        outOfLine([&] { StopMachine(machine, StopCause::StepOverReturn); });
    if (followSource || machine.Animation) [[unlikely]]
        outOfLine([&] { RefreshAfterStep(machine, followSource); });
    // From the locals: reading IR and InstructionAddress back from the machine would wait
    // for the two stores above. Every instruction ends with the same eight-byte record,
    // results or not: a branch to pick a shorter one costs more than the three bytes.
    if constexpr (IsWriter<Journal>) journal.PutEntryEndWithResult(result.OldAndBits, ir, pc);
}

#undef Q5_GROUP_CASES

}  // namespace

void ExecuteOne(Machine& machine, bool followSource)
{
    ++machine.Executed;
    if (machine.Journal.On) {
        UndoJournal::Writer writer(machine.Journal);
        Execute(machine, followSource, writer);
    } else {
        NoJournal none;
        Execute(machine, followSource, none);
    }
}

namespace {

template <bool LineStops>
[[gnu::always_inline]] inline std::uint64_t ExecuteBatchWithoutJournal(Machine& machine, std::uint64_t budget)
{
    NoJournal none;
    std::uint64_t executed = 0;
    for (; executed < budget && !machine.Stopped; ++executed) Execute<NoJournal, LineStops>(machine, false, none);
    return executed;
}

// A function of its own, so that its code and registers do not crowd the other loop's; the
// writer lives inside, where no call can see it. The journal's position counts the
// instructions, as only they move it during a batch: a second counter would not find a
// register and would go through memory.
template <bool LineStops>
[[gnu::noinline]] std::uint64_t ExecuteBatchWithJournal(Machine& machine, std::uint64_t budget)
{
    UndoJournal::Writer writer(machine.Journal);
    const std::uint64_t start = writer.Position();
    const std::uint64_t end = budget < ~start ? start + budget : ~std::uint64_t{0};
    while (writer.Position() < end && !machine.Stopped) Execute<UndoJournal::Writer, LineStops>(machine, false, writer);
    return writer.Position() - start;
}

// A batch shown to the observer (the checks), instruction by instruction, without the
// watches: with them, ExecuteObserved takes one at a time.
template <bool LineStops> [[gnu::noinline]] std::uint64_t ExecuteBatchObserved(Machine& machine, std::uint64_t budget)
{
    NoJournal none;
    ExecutionObserver& observer = *machine.Observer;
    std::uint64_t executed = 0;
    for (; executed < budget && !machine.Stopped; ++executed) {
        observer.BeforeInstruction(machine);
        Execute<NoJournal, LineStops>(machine, false, none);
    }
    return executed;
}

// The same with the journal, as the emulator window runs: counted by the journal's position
// as ExecuteBatchWithJournal is.
template <bool LineStops>
[[gnu::noinline]] std::uint64_t ExecuteBatchObservedWithJournal(Machine& machine, std::uint64_t budget)
{
    UndoJournal::Writer writer(machine.Journal);
    ExecutionObserver& observer = *machine.Observer;
    const std::uint64_t start = writer.Position();
    const std::uint64_t end = budget < ~start ? start + budget : ~std::uint64_t{0};
    while (writer.Position() < end && !machine.Stopped) {
        observer.BeforeInstruction(machine);
        Execute<UndoJournal::Writer, LineStops>(machine, false, writer);
    }
    return writer.Position() - start;
}

}  // namespace

// Kept apart from Execute and ExecuteOne, so that a run or step without watchpoints pays
// nothing for them.
[[gnu::cold]] void ExecuteWatched(Machine& machine, bool followSource)
{
    const std::optional<WatchHit> hit = WatchHitOfInstructionAtPc(machine);
    ExecuteOne(machine, followSource);
    if (hit) FireWatch(machine, *hit);
}

[[gnu::cold]] void ExecuteObserved(Machine& machine, bool followSource)
{
    if (machine.Observer) machine.Observer->BeforeInstruction(machine);
    if (machine.Watches.Active)
        ExecuteWatched(machine, followSource);
    else
        ExecuteOne(machine, followSource);
}

std::uint64_t ExecuteWhileRunning(Machine& machine, std::uint64_t budget, bool countInstructions)
{
    // A handler may turn the journal on or off or change the breakpoint lines, but only
    // between batches.
    const bool lineStops = AnyBreakpointLine(machine);
    std::uint64_t executed = 0;
    // Watches and the observer are set, like the others, only between batches.
    if (machine.Watches.Active) [[unlikely]]
        for (; executed < budget && !machine.Stopped; ++executed) ExecuteObserved(machine, false);
    else {
        if (machine.Observer && machine.Journal.On) [[unlikely]]
            executed = lineStops ? ExecuteBatchObservedWithJournal<true>(machine, budget)
                                 : ExecuteBatchObservedWithJournal<false>(machine, budget);
        else if (machine.Observer) [[unlikely]]
            executed =
                lineStops ? ExecuteBatchObserved<true>(machine, budget) : ExecuteBatchObserved<false>(machine, budget);
        else if (machine.Journal.On)
            executed = lineStops ? ExecuteBatchWithJournal<true>(machine, budget)
                                 : ExecuteBatchWithJournal<false>(machine, budget);
        else
            executed = lineStops ? ExecuteBatchWithoutJournal<true>(machine, budget)
                                 : ExecuteBatchWithoutJournal<false>(machine, budget);
        machine.Executed += executed;  // ExecuteObserved counts its own, through ExecuteOne
    }
    // Nothing reads the count during a batch, so it is added once at its end.
    if (countInstructions) machine.InstructionCount += static_cast<std::uint32_t>(executed);
    return executed;
}

}  // namespace q5
