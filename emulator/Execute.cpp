#include "emulator/Execute.h"

#include "emulator/Carry.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/PrintOperations.h"
#include "emulator/RunControl.h"

namespace {

// Sub codes of the extended instructions.
constexpr unsigned ExtMovToSp = 2;
constexpr unsigned ExtMovFromSp = 4;
constexpr unsigned ExtPush = 6;
constexpr unsigned ExtPop = 10;

constexpr int ReturnRegister = 15;  // JSR and BSRI leave the return address here

inline void ShowRegisterIfAnimated(Machine& machine, unsigned row)
{
    if (machine.Animation) [[unlikely]] machine.View->ShowRegister(static_cast<int>(row));
}

// Branch distance: offset12 as a 12-bit two's-complement number of bytes.
inline Word Displacement(Word ir)
{
    return static_cast<Word>(static_cast<std::int16_t>(ir << 4) >> 4);
}

void ExecuteExtended(Machine& machine, Word ir)
{
    if (!*machine.ExtendedOps) {
        ReportInvalidInstruction(machine);
        return;
    }
    const int x = ir & 15;
    switch ((ir >> 8) & 15) {
    case ExtMovToSp:
        machine.SP = machine.R[x];
        machine.View->ShowStackPointer();
        break;
    case ExtMovFromSp:
        machine.R[x] = machine.SP;
        ShowRegisterIfAnimated(machine, x);
        break;
    case ExtPush:
        // The push stores at the untranslated SP; the pop reads through the MMU.
        machine.SP = static_cast<Word>(machine.SP - 2);
        machine.View->ShowStackPointer();
        PutMem(machine, machine.SP, machine.R[x], false);
        break;
    case ExtPop:
        machine.R[x] = Fetch(machine, machine.SP, true);
        ShowRegisterIfAnimated(machine, x);
        machine.SP = static_cast<Word>(machine.SP + 2);
        machine.View->ShowStackPointer();
        break;
    default:
        ReportInvalidInstruction(machine);
        break;
    }
}

// Groups 2 and 3 write their result into R[d] also when it is unchanged (compares,
// invalid sub codes), so the row is shown as after any other result.
inline void WriteResult(Machine& machine, unsigned d, unsigned value)
{
    machine.R[d] = static_cast<Word>(value);
    ShowRegisterIfAnimated(machine, d);
}

inline void WriteResultAndCarry(Machine& machine, unsigned d, unsigned value, bool carry)
{
    SetCarry(machine, carry);
    WriteResult(machine, d, value);
}

inline Word ShiftRightArithmetic(unsigned value, unsigned count)
{
    return static_cast<Word>(static_cast<std::int16_t>(value) >> count);
}

inline std::int16_t Signed(unsigned value)
{
    return static_cast<std::int16_t>(value);
}

// The sixteen high bytes of one group, for groups whose sub field is no opcode.
#define Q5_GROUP_CASES(group)                                                                  \
    case (group) * 16 + 0: case (group) * 16 + 1: case (group) * 16 + 2: case (group) * 16 + 3:  \
    case (group) * 16 + 4: case (group) * 16 + 5: case (group) * 16 + 6: case (group) * 16 + 7:  \
    case (group) * 16 + 8: case (group) * 16 + 9: case (group) * 16 + 10: case (group) * 16 + 11: \
    case (group) * 16 + 12: case (group) * 16 + 13: case (group) * 16 + 14: case (group) * 16 + 15

// One dispatch on the high byte (group and sub) keeps the common instructions to a single
// indirect jump.
[[gnu::always_inline]] inline void Execute(Machine& machine, bool followSource)
{
    const Word pc = machine.PC;
    const Word ir = Fetch(machine, pc, false);
    machine.IR = ir;
    machine.InstructionAddress = pc;
    machine.PC = static_cast<Word>(pc + 2);

    // The operands, named as the instruction tables name them. They are read in the cases
    // that need them: reading all of them up front costs more than most instructions.
    const unsigned d = ir & 15u;
    const unsigned imm = (ir >> 4) & 15u;  // also the number of register s
    const auto D = [&machine, d] { return static_cast<unsigned>(machine.R[d]); };
    const auto S = [&machine, imm] { return static_cast<unsigned>(machine.R[imm]); };
    const auto C = [&machine] { return machine.Carry ? 1u : 0u; };
    const auto memoryAddress = [&] { return static_cast<Word>(S() + 2 * ((ir >> 8) & 15u)); };  // sub in words
    const auto branch = [&machine, ir] { machine.PC = static_cast<Word>(machine.PC + Displacement(ir)); };

    switch (static_cast<std::uint8_t>(ir >> 8)) {
    Q5_GROUP_CASES(0x0): ExecutePrintOperation(machine, ir); break;
    Q5_GROUP_CASES(0x1): ExecuteExtended(machine, ir); break;

    case 0x20: WriteResult(machine, d, S()); break;                                      // MOV
    case 0x21: WriteResult(machine, d, D() + S()); break;                                // ADDU
    case 0x22: {                                                                         // ADDC
        const unsigned sum = D() + S() + C();
        WriteResultAndCarry(machine, d, sum, sum > 0xFFFFu);
        break;
    }
    case 0x23: WriteResult(machine, d, D() - S()); break;                                // SUBU
    case 0x24: WriteResult(machine, d, D() & S()); break;                                // AND
    case 0x25: WriteResult(machine, d, D() | S()); break;                                // OR
    case 0x26: WriteResult(machine, d, D() ^ S()); break;                                // XOR
    case 0x27: WriteResult(machine, d, ~D()); break;                                     // NOT
    case 0x28: WriteResult(machine, d, D() << (S() & 15u)); break;                       // LSL
    case 0x29: WriteResult(machine, d, D() >> (S() & 15u)); break;                       // LSR
    case 0x2A: WriteResult(machine, d, ShiftRightArithmetic(D(), S() & 15u)); break;     // ASR
    case 0x2B: WriteResultAndCarry(machine, d, D() - S() - C(), D() < S() + C()); break; // SUBC: the borrow
    case 0x2C: WriteResultAndCarry(machine, d, D() << 1, (D() & 0x8000u) != 0); break;   // LSLC
    case 0x2D: WriteResultAndCarry(machine, d, D() >> 1, (D() & 1u) != 0); break;        // LSRC
    case 0x2E: WriteResultAndCarry(machine, d, (D() >> 1) | (D() & 0x8000u), (D() & 1u) != 0); break;  // ASRC
    case 0x2F:
    case 0x3D:
        ReportInvalidInstruction(machine);
        WriteResult(machine, d, D());
        break;

    case 0x30: WriteResultAndCarry(machine, d, D(), D() == S()); break;                  // CMPE
    case 0x31: WriteResultAndCarry(machine, d, D(), D() != S()); break;                  // CMPNE
    case 0x32: WriteResultAndCarry(machine, d, D(), Signed(D()) > Signed(S())); break;   // CMPGT
    case 0x33: WriteResultAndCarry(machine, d, D(), Signed(D()) < Signed(S())); break;   // CMPLT
    case 0x34: WriteResult(machine, d, imm); break;                                      // MOVI
    case 0x35: WriteResult(machine, d, D() + imm); break;                                // ADDI
    case 0x36: WriteResult(machine, d, D() - imm); break;                                // SUBI
    case 0x37: WriteResult(machine, d, D() & imm); break;                                // ANDI
    case 0x38: WriteResult(machine, d, D() << imm); break;                               // LSLI
    case 0x39: WriteResult(machine, d, D() >> imm); break;                               // LSRI
    case 0x3A: WriteResult(machine, d, D() | (1u << imm)); break;                        // BSETI
    case 0x3B: WriteResult(machine, d, D() & ~(1u << imm)); break;                       // BCLRI
    case 0x3C: WriteResultAndCarry(machine, d, D(), D() == imm); break;                  // CMPEI
    case 0x3E: WriteResultAndCarry(machine, d, (D() << 1) | C(), (D() & 0x8000u) != 0); break;          // RLC
    case 0x3F: WriteResultAndCarry(machine, d, (D() >> 1) | (C() << 15), (D() & 1u) != 0); break;       // RRC

    Q5_GROUP_CASES(0x4):  // LDW
        machine.R[d] = Fetch(machine, memoryAddress(), true);
        ShowRegisterIfAnimated(machine, d);
        break;
    Q5_GROUP_CASES(0x5): PutMem(machine, memoryAddress(), static_cast<Word>(D()), true); break;  // STW
    Q5_GROUP_CASES(0x6): ExchangeEpc(machine); break;
    Q5_GROUP_CASES(0x7): {  // BSRI: the word at the target holds the subroutine's address
        const auto entry = static_cast<Word>(machine.PC + Displacement(ir));
        machine.R[ReturnRegister] = machine.PC;
        ShowRegisterIfAnimated(machine, ReturnRegister);
        machine.PC = Fetch(machine, entry, true);
        break;
    }
    Q5_GROUP_CASES(0x8): branch(); break;  // BR
    Q5_GROUP_CASES(0x9):                   // JSR
        machine.R[ReturnRegister] = machine.PC;
        ShowRegisterIfAnimated(machine, ReturnRegister);
        branch();
        break;
    Q5_GROUP_CASES(0xA): if (machine.Carry) branch(); break;   // BT
    Q5_GROUP_CASES(0xB): if (!machine.Carry) branch(); break;  // BF
    Q5_GROUP_CASES(0xC): machine.PC = static_cast<Word>(D()); break;  // JMP
    Q5_GROUP_CASES(0xD): ExecuteTrap(machine, ir); break;
    Q5_GROUP_CASES(0xE): ReturnFromInterrupt(machine); break;
    Q5_GROUP_CASES(0xF):  // HALT: PC stays on it, so the next step or Go executes it again
        machine.PC = pc;
        StopMachine(machine, StopCause::Halt);
        break;
    }

    if (machine.PendingInterrupt != NoInterrupt) [[unlikely]] TakeInterrupt(machine);

    // Stop tests. AddressLines holds NoLine (65535) and BreakpointLine -1 for "none";
    // compared as numbers they never match, so without a breakpoint the lookup is skipped.
    if (machine.BreakpointLine >= 0
        && static_cast<std::int32_t>(machine.AddressLines[machine.PC]) == machine.BreakpointLine) [[unlikely]]
        StopMachine(machine, StopCause::Breakpoint);
    else if (machine.PC == machine.StepOverTarget && machine.StepOverTarget != NoStepOverTarget) [[unlikely]]
        StopMachine(machine, StopCause::StepOverReturn);

    if (followSource || machine.Animation) [[unlikely]] RefreshAfterStep(machine, followSource);
}

#undef Q5_GROUP_CASES

}  // namespace

void ExecuteOne(Machine& machine, bool followSource)
{
    Execute(machine, followSource);
}

std::uint64_t ExecuteWhileRunning(Machine& machine, std::uint64_t budget, bool countInstructions)
{
    std::uint64_t executed = 0;
    for (; executed < budget && !machine.Stopped; ++executed) Execute(machine, false);
    // Nothing reads the count during a batch, so it is added once at its end.
    if (countInstructions) machine.InstructionCount += static_cast<std::uint32_t>(executed);
    return executed;
}
