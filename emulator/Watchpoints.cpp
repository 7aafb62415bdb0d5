// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Watchpoints.h"

#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/PrintOperations.h"
#include "emulator/RunControl.h"
#include "isa/BaseCodes.h"
#include "isa/Disassembly.h"
#include "isa/InstructionWord.h"
#include "options/OptionSet.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace q5 {

namespace {

// Keeps the watch table of a machine and predicts which watched word or register the next
// instruction will touch. WatchHitOfInstructionAtPc decodes the word at PC, walks its memory
// accesses and then its written registers, and returns the first match without changing the
// machine. The prediction reads the registers and memory the instruction starts with, so it has to
// be asked before they change. FireWatch records a hit and stops the run; NoteRequestWrite does
// the same for stores made by interrupt requests. The decoding here has to agree with what
// execution does, or watches fire wrongly or not at all.
constexpr int ReturnRegister = 15;    // JSR and BSRI
constexpr int ExchangedRegister = 2;  // EEPC

constexpr std::uint32_t RowBit(unsigned row) { return 1u << row; }

// The row indexes Registers directly, without a range check, so a register target has to pass
// RegisterRowWatchable first, as SetWatch ensures.
std::uint8_t& BitsOf(Watchpoints& watches, WatchTarget target)
{
    if (target.IsRegister) return watches.Registers[target.Where];
    return watches.Memory[MemoryIndex(target.Where)];
}

bool TrapTakesInterrupt(const Machine& machine, Word ir)
{
    return GroupOf(ir) == GroupOf(BaseTRAP) && machine.Options->Trap_opt;
}

// The first watched register row among written, and who wrote it.
std::optional<std::pair<int, WatchSource>> FirstWatchedRegister(const Machine& machine, Word ir, bool interruptTaken)
{
    const std::uint32_t byInstruction = RegisterRowsWrittenBy(machine, ir);
    // Interrupt entry adds EPC to the rows the instruction writes itself, so an EPC watch also
    // sees an instruction that leaves EPC alone.
    const std::uint32_t written = byInstruction | (interruptTaken ? RowBit(EpcRow) : 0u);
    for (int row = 0; row < RegisterRows; ++row) {
        if ((written & RowBit(static_cast<unsigned>(row))) == 0) continue;
        if ((machine.Watches.Registers[static_cast<std::size_t>(row)] & WatchWrite) == 0) continue;
        // The entry is named as the source only if the instruction neither writes EPC nor is a
        // TRAP that takes the interrupt. With an interrupt pending, a MOV gives InterruptEntry for
        // EPC, but EEPC gives Instruction.
        const bool byEntry = row == EpcRow && (byInstruction & RowBit(EpcRow)) == 0 && !TrapTakesInterrupt(machine, ir);
        return std::pair{row, byEntry ? WatchSource::InterruptEntry : WatchSource::Instruction};
    }
    return std::nullopt;
}

// Where the memory paths would take an access, without taking it: the physical address,
// or nothing where no memory word is reached (the MMU window, a device port, refused ROM).
std::optional<Word> ReadReaches(const Machine& machine, Word address)
{
    if (machine.Options->MMUopt) {
        // Translated first, because the window test is on the physical address. With the MMU off,
        // the window addresses are read as ordinary memory.
        address = MmuTranslate(machine, address);
        if (InMmuWindow(address)) return std::nullopt;
    }
    return address;
}

// With translate false the address is taken as physical already, as for PUSH; the ports and the
// MMU window are still ruled out.
std::optional<Word> WriteReaches(const Machine& machine, Word address, bool translate)
{
    const bool mmu = machine.Options->MMUopt;
    if (translate && mmu) address = MmuTranslate(machine, address);
    // Ruled out before the RamStart test below, which has no upper limit and would accept any of
    // these that lie above it.
    if (address == TerminalPort || address == DisplayPort || (mmu && InMmuWindow(address))) return std::nullopt;
    if (address >= RamStart || address == KeyData || address == InterruptCause) return address;
    return std::nullopt;
}

Word PeekRead(const Machine& machine, Word address)
{
    const std::optional<Word> physical = ReadReaches(machine, address);
    // ReadReaches gives nothing only for the MMU window, so the value comes from an MMU register:
    // MmuWindowFirst + 4 is register 2.
    if (!physical) return machine.MmuRegisters[(MmuTranslate(machine, address) - MmuWindowFirst) / 2];
    return machine.Memory[MemoryIndex(*physical)];
}

struct Access {
    Word Address;
    std::uint8_t Kind;
};

// The memory accesses of the instruction ir at PC that a watch sees, in their order.
std::vector<Access> MemoryAccessesOf(const Machine& machine, Word ir)
{
    std::vector<Access> accesses;
    const auto read = [&](Word address) {
        if (const std::optional<Word> physical = ReadReaches(machine, address))
            accesses.push_back({*physical, WatchRead});
    };
    const auto write = [&](Word address, bool translate) {
        if (const std::optional<Word> physical = WriteReaches(machine, address, translate))
            accesses.push_back({*physical, WatchWrite});
    };
    const Word s = machine.R[SecondOf(ir)];
    // BSRI counts its displacement from the following instruction: at PC 0x0100 with displacement
    // 6 the entry word is read at 0x0108.
    const auto next = static_cast<Word>(machine.PC + 2);
    switch (GroupOf(ir)) {
    case GroupOf(BasePRSTR):
        if (SubOf(ir) == SubOf(BasePRSTR) && SecondOf(ir) == SecondOf(BasePRSTR)) {
            Word address = machine.R[FirstOf(ir)];
            // Follows the string word by word. The terminating zero word counts as read too, and
            // MaxStringWords bounds the walk when no zero turns up. The cast wraps the address, so
            // 0xFFFE is followed by 0.
            for (int count = 0; count < MaxStringWords; ++count) {
                read(address);
                if (PeekRead(machine, address) == 0) break;
                address = static_cast<Word>(address + 2);
            }
        }
        break;
    case GroupOf(ExtendedPush):
        if (!*machine.ExtendedOps) break;
        // PUSH stores below the present SP: with SP 0x8000 the word written is 0x7FFE. POP reads
        // at SP itself, before SP moves.
        if (SubOf(ir) == SubOf(ExtendedPush)) write(static_cast<Word>(machine.SP - 2), false);
        if (SubOf(ir) == SubOf(ExtendedPop)) read(machine.SP);
        break;
    // The offset field counts words: with s = 0x8000 and a field of 3 the access is at 0x8006.
    case GroupOf(BaseLDW): read(static_cast<Word>(s + 2 * SubOf(ir))); break;
    case GroupOf(BaseSTW): write(static_cast<Word>(s + 2 * SubOf(ir)), true); break;
    case GroupOf(BaseBSRI): read(static_cast<Word>(next + BranchDisplacement(ir))); break;
    default: break;
    }
    return accesses;
}

}  // namespace

std::uint8_t WatchOf(const Machine& machine, WatchTarget target)
{
    // Answering 0 for other rows lets ListWatches ask about every row without a check of its own.
    if (target.IsRegister && !RegisterRowWatchable(target.Where)) return 0;
    return target.IsRegister ? machine.Watches.Registers[target.Where]
                             : machine.Watches.Memory[MemoryIndex(target.Where)];
}

void SetWatch(Machine& machine, WatchTarget target, std::uint8_t access)
{
    if (target.IsRegister) {
        if (!RegisterRowWatchable(target.Where)) return;
        // Drops the read bit, so WatchRead alone becomes 0 here and removes the register's watch.
        access &= WatchWrite;
    } else {
        access &= WatchRead | WatchWrite;
    }
    Watchpoints& watches = machine.Watches;
    std::uint8_t& bits = BitsOf(watches, target);
    // Needs the old bits, so it comes before the assignment. A new watch adds 1, a removed one
    // subtracts 1, and changing read to write gives 1 - 1 = 0. Active follows from Count.
    watches.Count += (access != 0 ? 1 : 0) - (bits != 0 ? 1 : 0);
    bits = access;
    watches.Active = watches.Count > 0;
}

void ClearWatches(Machine& machine)
{
    Watchpoints& watches = machine.Watches;
    // Filled rather than cleared: the vector has to keep its size, because it is indexed without a
    // check.
    std::fill(watches.Memory.begin(), watches.Memory.end(), std::uint8_t{0});
    watches.Registers.fill(0);
    watches.Count = 0;
    watches.Active = false;
    watches.Hit.reset();
}

bool AnyWatch(const Machine& machine) { return machine.Watches.Active; }

void ForgetWatchHit(Machine& machine) { machine.Watches.Hit.reset(); }

void FireWatch(Machine& machine, const WatchHit& hit)
{
    // The first hit stays until ForgetWatchHit or ClearWatches drops it; a later one still stops
    // the machine.
    if (!machine.Watches.Hit) machine.Watches.Hit = hit;
    StopMachine(machine, StopCause::Watchpoint);
}

void NoteRequestWrite(Machine& machine, Word address)
{
    if ((machine.Watches.Memory[MemoryIndex(address)] & WatchWrite) == 0) return;
    // The request comes between instructions, so the hit names the last one executed, with its
    // word from IR, and not the one at PC.
    const Word last = machine.InstructionAddress;
    FireWatch(machine,
              {MemoryWatch(address), WatchWrite, WatchSource::Request, last, machine.IR, machine.AddressLines[last]});
}

std::uint32_t RegisterRowsWrittenBy(const Machine& machine, Word ir)
{
    switch (GroupOf(ir)) {
    case GroupOf(ExtendedPush):
        if (!*machine.ExtendedOps) return 0;
        switch (SubOf(ir)) {
        case SubOf(ExtendedMovToSp):
        case SubOf(ExtendedPush): return RowBit(SpRow);
        case SubOf(ExtendedMovFromSp): return RowBit(FirstOf(ir));
        // POP changes two registers. If both are watched, FirstWatchedRegister reports the lower
        // row.
        case SubOf(ExtendedPop): return RowBit(FirstOf(ir)) | RowBit(SpRow);
        default: return 0;
        }
    case GroupOf(BaseMOV):  // groups 2 and 3 write R[d] also when it keeps its value
    case GroupOf(BaseCMPE):
    case GroupOf(BaseLDW): return RowBit(FirstOf(ir));
    case GroupOf(BaseEEPC): return RowBit(ExchangedRegister) | RowBit(EpcRow);
    case GroupOf(BaseBSRI):
    case GroupOf(BaseJSR): return RowBit(ReturnRegister);
    default: return 0;
    }
}

std::optional<WatchHit> WatchHitOfInstructionAtPc(const Machine& machine)
{
    if (!AnyWatch(machine)) return std::nullopt;
    // Peeked through the same MMU mapping as an operand read, but not put among the accesses, so a
    // read watch on the instruction's own word does not fire for the fetch.
    const Word ir = PeekRead(machine, machine.PC);
    const auto hit = [&](WatchTarget target, std::uint8_t access, WatchSource source) {
        const Word line = machine.AddressLines[machine.PC];
        return WatchHit{target, access, source, machine.PC, ir, line};
    };
    // Memory comes before registers: an LDW into a watched R5 from a watched word reports the
    // word.
    for (const Access& access : MemoryAccessesOf(machine, ir))
        if ((machine.Watches.Memory[MemoryIndex(access.Address)] & access.Kind) != 0)
            return hit(MemoryWatch(access.Address), access.Kind, WatchSource::Instruction);
    const bool interruptTaken = machine.PendingInterrupt != NoInterrupt || TrapTakesInterrupt(machine, ir);
    if (const auto watched = FirstWatchedRegister(machine, ir, interruptTaken))
        return hit(RegisterWatch(watched->first), WatchWrite, watched->second);
    return std::nullopt;
}

QString WatchTargetName(const Machine& machine, WatchTarget target)
{
    if (target.IsRegister) return RegisterRowName(target.Where);
    return QStringLiteral("[%1]").arg(FormatWord(*machine.Options, target.Where));
}

QString DescribeWatchStop(const Machine& machine, const WatchHit& hit)
{
    const OptionSet& options = *machine.Options;
    const QString target = WatchTargetName(machine, hit.Target);
    const QString access = hit.Access == WatchRead ? QStringLiteral("gelesen") : QStringLiteral("geschrieben");
    QString text = QStringLiteral("Watchpoint %1 %2").arg(target, access);
    // Returns before the instruction is named, since the instruction in a request's hit did not do
    // the write.
    if (hit.Source == WatchSource::Request) return text + QStringLiteral(" von der Interrupt-Anforderung");
    text +=
        hit.Source == WatchSource::InterruptEntry ? QStringLiteral(" beim Interrupt nach ") : QStringLiteral(" von ");
    text += FormatWord(options, hit.InstructionAddress);
    // NoLine marks an address without a source line; the text then goes straight on to the
    // disassembly.
    if (hit.Line != NoLine) text += QStringLiteral(" (Zeile %1)").arg(hit.Line);
    DisassemblyContext context;  // no labels: the machine knows none
    context.ExtendedOps = *machine.ExtendedOps;
    context.ByteOffset = options.ByteOffset;
    context.Traps = options.Trap_opt;
    context.Dollar = options.dolopt;
    return text + QStringLiteral(": ") + Disassemble(hit.InstructionWord, hit.InstructionAddress, context);
}

}  // namespace q5
