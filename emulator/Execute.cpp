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

namespace q5 {

namespace {

constexpr int ReturnRegister = 15;  // JSR and BSRI leave the return address here

inline void ShowRegisterIfAnimated(Machine& machine, unsigned row)
{
    if (machine.Animation) [[unlikely]]
        machine.View->ShowRegister(static_cast<int>(row));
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
        ShowRegisterIfAnimated(machine, x);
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
        ShowRegisterIfAnimated(machine, x);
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
// it as one record: one store and one move of the journal's top per instruction.
struct PendingResult {
    Word Old = 0;
    std::uint8_t Bits = 0;  // ResultBits: register index, carry changed, old carry
};

template <bool Journaled> inline void RecordResult(Machine& machine, PendingResult& result, unsigned d)
{
    if constexpr (Journaled) {
        result.Old = machine.R[d];
        result.Bits = static_cast<std::uint8_t>(result.Bits | ResultRecorded | d);
    }
}

// Groups 2 and 3 write their result into R[d] also when it is unchanged (compares,
// invalid sub codes), so the row is shown as after any other result.
template <bool Journaled> inline void WriteResult(Machine& machine, PendingResult& result, unsigned d, unsigned value)
{
    RecordResult<Journaled>(machine, result, d);
    machine.R[d] = static_cast<Word>(value);
    ShowRegisterIfAnimated(machine, d);
}

template <bool Journaled>
inline void WriteResultAndCarry(Machine& machine, PendingResult& result, unsigned d, unsigned value, bool carry)
{
    if constexpr (Journaled)
        if (carry != machine.Carry)
            result.Bits = static_cast<std::uint8_t>(ResultCarryChanged | (machine.Carry ? ResultOldCarry : 0));
    SetCarry(machine, carry);
    WriteResult<Journaled>(machine, result, d, value);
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

// AddressLines holds NoLine (65535) and BreakpointLine -1 for "none"; compared as numbers
// they never match.
inline bool OnBreakpointLine(const Machine& machine)
{
    const Word line = machine.AddressLines[machine.PC];
    return static_cast<std::int32_t>(line) == machine.BreakpointLine || machine.ExtraBreakpoints.StopsOn(line);
}

// Breakpoint lines change only between batches (a click handled by the event pump), so a
// batch without any runs a copy of the loop without their test.
bool AnyBreakpointLine(const Machine& machine)
{
    return machine.BreakpointLine >= 0 || !machine.ExtraBreakpoints.Empty();
}

// One dispatch on the high byte (group and sub) keeps the common instructions to a single
// indirect jump.
template <bool Journaled, bool LineStops = true>
[[gnu::always_inline]] inline void Execute(Machine& machine, bool followSource)
{
    UndoJournal& journal = machine.Journal;
    PendingResult result;
    if constexpr (Journaled) {
        if (journal.StartNeedsWork()) [[unlikely]] {
            journal.Reserve();
            if (journal.Position == journal.NextReplay) ReplayInputs(machine);
        }
    }
    const Word pc = machine.PC;
    const Word ir = Fetch(machine, pc, false);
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
    Q5_GROUP_CASES(BasePRDEZ): ExecutePrintOperation(machine, ir); break;  // group 0
    Q5_GROUP_CASES(ExtendedPush): ExecuteExtended(machine, ir); break;  // group 1

    case OpcodeOf(BaseMOV): WriteResult<Journaled>(machine, result, d, S()); break;
    case OpcodeOf(BaseADDU): WriteResult<Journaled>(machine, result, d, D() + S()); break;
    case OpcodeOf(BaseADDC): {
        const unsigned sum = D() + S() + C();
        WriteResultAndCarry<Journaled>(machine, result, d, sum, sum > 0xFFFFu);
        break;
    }
    case OpcodeOf(BaseSUBU): WriteResult<Journaled>(machine, result, d, D() - S()); break;
    case OpcodeOf(BaseAND): WriteResult<Journaled>(machine, result, d, D() & S()); break;
    case OpcodeOf(BaseOR): WriteResult<Journaled>(machine, result, d, D() | S()); break;
    case OpcodeOf(BaseXOR): WriteResult<Journaled>(machine, result, d, D() ^ S()); break;
    case OpcodeOf(BaseNOT): WriteResult<Journaled>(machine, result, d, ~D()); break;
    case OpcodeOf(BaseLSL): WriteResult<Journaled>(machine, result, d, D() << (S() & 15u)); break;
    case OpcodeOf(BaseLSR): WriteResult<Journaled>(machine, result, d, D() >> (S() & 15u)); break;
    case OpcodeOf(BaseASR): WriteResult<Journaled>(machine, result, d, ShiftRightArithmetic(D(), S() & 15u)); break;
    case OpcodeOf(BaseSUBC): WriteResultAndCarry<Journaled>(machine, result, d, D() - S() - C(), D() < S() + C()); break;  // the borrow
    case OpcodeOf(BaseLSLC): WriteResultAndCarry<Journaled>(machine, result, d, D() << 1, (D() & 0x8000u) != 0); break;
    case OpcodeOf(BaseLSRC): WriteResultAndCarry<Journaled>(machine, result, d, D() >> 1, (D() & 1u) != 0); break;
    case OpcodeOf(BaseASRC): WriteResultAndCarry<Journaled>(machine, result, d, (D() >> 1) | (D() & 0x8000u), (D() & 1u) != 0); break;
    case OpcodeOf(UnusedRegisterOpcode):
    case OpcodeOf(UnusedImmediateOpcode):
        ReportInvalidInstruction(machine);
        WriteResult<Journaled>(machine, result, d, D());
        break;

    case OpcodeOf(BaseCMPE): WriteResultAndCarry<Journaled>(machine, result, d, D(), D() == S()); break;
    case OpcodeOf(BaseCMPNE): WriteResultAndCarry<Journaled>(machine, result, d, D(), D() != S()); break;
    case OpcodeOf(BaseCMPGT): WriteResultAndCarry<Journaled>(machine, result, d, D(), Signed(D()) > Signed(S())); break;
    case OpcodeOf(BaseCMPLT): WriteResultAndCarry<Journaled>(machine, result, d, D(), Signed(D()) < Signed(S())); break;
    case OpcodeOf(BaseMOVI): WriteResult<Journaled>(machine, result, d, imm); break;
    case OpcodeOf(BaseADDI): WriteResult<Journaled>(machine, result, d, D() + imm); break;
    case OpcodeOf(BaseSUBI): WriteResult<Journaled>(machine, result, d, D() - imm); break;
    case OpcodeOf(BaseANDI): WriteResult<Journaled>(machine, result, d, D() & imm); break;
    case OpcodeOf(BaseLSLI): WriteResult<Journaled>(machine, result, d, D() << imm); break;
    case OpcodeOf(BaseLSRI): WriteResult<Journaled>(machine, result, d, D() >> imm); break;
    case OpcodeOf(BaseBSETI): WriteResult<Journaled>(machine, result, d, D() | (1u << imm)); break;
    case OpcodeOf(BaseBCLRI): WriteResult<Journaled>(machine, result, d, D() & ~(1u << imm)); break;
    case OpcodeOf(BaseCMPEI): WriteResultAndCarry<Journaled>(machine, result, d, D(), D() == imm); break;
    case OpcodeOf(BaseRLC): WriteResultAndCarry<Journaled>(machine, result, d, (D() << 1) | C(), (D() & 0x8000u) != 0); break;
    case OpcodeOf(BaseRRC): WriteResultAndCarry<Journaled>(machine, result, d, (D() >> 1) | (C() << 15), (D() & 1u) != 0); break;

    Q5_GROUP_CASES(BaseLDW):
        RecordResult<Journaled>(machine, result, d);
        machine.R[d] = Fetch(machine, memoryAddress(), true);
        ShowRegisterIfAnimated(machine, d);
        break;
    Q5_GROUP_CASES(BaseSTW): PutMem(machine, memoryAddress(), static_cast<Word>(D()), true); break;
    Q5_GROUP_CASES(BaseEEPC): ExchangeEpc(machine); break;
    Q5_GROUP_CASES(BaseBSRI): {  // the word at the target holds the subroutine's address
        const auto entry = static_cast<Word>(machine.PC + BranchDisplacement(ir));
        RecordResult<Journaled>(machine, result, ReturnRegister);
        machine.R[ReturnRegister] = machine.PC;
        ShowRegisterIfAnimated(machine, ReturnRegister);
        machine.PC = Fetch(machine, entry, true);
        break;
    }
    Q5_GROUP_CASES(BaseBR): branch(); break;
    Q5_GROUP_CASES(BaseJSR):
        RecordResult<Journaled>(machine, result, ReturnRegister);
        machine.R[ReturnRegister] = machine.PC;
        ShowRegisterIfAnimated(machine, ReturnRegister);
        branch();
        break;
    Q5_GROUP_CASES(BaseBT): if (machine.Carry) branch(); break;
    Q5_GROUP_CASES(BaseBF): if (!machine.Carry) branch(); break;
    Q5_GROUP_CASES(BaseJMP): machine.PC = static_cast<Word>(D()); break;
    Q5_GROUP_CASES(BaseTRAP): ExecuteTrap(machine, ir); break;
    Q5_GROUP_CASES(BaseRFI): ReturnFromInterrupt(machine); break;
    Q5_GROUP_CASES(BaseHALT):  // PC stays on it, so the next step or Go executes it again
        machine.PC = pc;
        StopMachine(machine, StopCause::Halt);
        break;
    }
    // clang-format on

    if (machine.PendingInterrupt != NoInterrupt) [[unlikely]]
        TakeInterrupt(machine);

    // Stop tests. Without any breakpoint line the lookup is skipped.
    if (LineStops && OnBreakpointLine(machine)) [[unlikely]]
        StopMachine(machine, StopCause::Breakpoint);
    else if (machine.PC == machine.StepOverTarget && machine.StepOverTarget != NoStepOverTarget) [[unlikely]]
        StopMachine(machine, StopCause::StepOverReturn);
    if (followSource || machine.Animation) [[unlikely]]
        RefreshAfterStep(machine, followSource);
    // From the locals: reading IR and InstructionAddress back from the machine would wait
    // for the two stores above.
    if constexpr (Journaled) {
        if (result.Bits != 0)
            journal.PutEntryEndWithResult(result.Old, result.Bits, ir, pc);
        else
            journal.PutEntryEnd(ir, pc);
    }
}

#undef Q5_GROUP_CASES

}  // namespace

void ExecuteOne(Machine& machine, bool followSource)
{
    if (machine.Journal.On)
        Execute<true>(machine, followSource);
    else
        Execute<false>(machine, followSource);
}

std::uint64_t ExecuteWhileRunning(Machine& machine, std::uint64_t budget, bool countInstructions)
{
    std::uint64_t executed = 0;
    const bool lineStops = AnyBreakpointLine(machine);
    // A handler may turn the journal on or off, but only between batches.
    if (machine.Journal.On && lineStops)
        for (; executed < budget && !machine.Stopped; ++executed) Execute<true, true>(machine, false);
    else if (machine.Journal.On)
        for (; executed < budget && !machine.Stopped; ++executed) Execute<true, false>(machine, false);
    else if (lineStops)
        for (; executed < budget && !machine.Stopped; ++executed) Execute<false, true>(machine, false);
    else
        for (; executed < budget && !machine.Stopped; ++executed) Execute<false, false>(machine, false);
    // Nothing reads the count during a batch, so it is added once at its end.
    if (countInstructions) machine.InstructionCount += static_cast<std::uint32_t>(executed);
    return executed;
}

}  // namespace q5
