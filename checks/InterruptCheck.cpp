// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/InterruptCheck.h"

#include "checks/RegistersRead.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/Watchpoints.h"
#include "isa/BaseCodes.h"
#include "isa/Disassembly.h"
#include "isa/InstructionWord.h"
#include "options/OptionSet.h"

namespace q5 {

namespace {

// Compares the registers and carry at a hardware handler's entry with those at its RFI and gives a
// hint when the interrupted program reads a difference. Before drives it all: it takes the
// snapshot one instruction after the request was seen, records writers while a handler runs, and
// otherwise tests the program against Changed. The machine's state is read before the instruction
// runs, so calls must come in program order and without gaps while Idle is false.
constexpr unsigned ExchangedRegister = 2;  // EEPC
constexpr std::size_t MaxNesting = 64;     // a handler interrupted again and again without RFI

constexpr std::uint32_t Bit(unsigned n) { return 1u << n; }

// The interrupt taken after the instruction about to run is a hardware one: a TRAP
// replaces the request with its own.
bool HardwareEntryFollows(const Machine& machine, Word ir)
{
    return machine.PendingInterrupt == 0 && GroupOf(ir) != GroupOf(BaseTRAP);
}

QString LineOf(const Machine& machine, Word address)
{
    const Word line = machine.AddressLines[address];
    if (line == NoLine) return FormatWord(*machine.Options, address);
    return QStringLiteral("Zeile %1").arg(line);
}

QString MnemonicAt(const Machine& machine, Word address)
{
    DisassemblyContext context;
    context.ExtendedOps = *machine.ExtendedOps;
    context.ByteOffset = machine.Options->ByteOffset;
    context.Traps = machine.Options->Trap_opt;
    return Disassemble(PeekWord(machine, address), address, context).section(u' ', 0, 0);
}

}  // namespace

std::optional<QString> InterruptCheck::Before(const Machine& machine, Word ir)
{
    // EntryFollows was set one instruction ago, so PC now stands at the handler's first
    // instruction and R still holds the interrupted program's values. Writers start at that
    // address so a change without a recorded writer still names a place.
    if (EntryFollows) {
        EntryFollows = false;
        if (Handlers.size() == MaxNesting) Handlers.erase(Handlers.begin());
        Writers none;
        none.fill(machine.PC);
        Handlers.push_back({machine.PC, machine.R, machine.Carry, none});
    }
    std::optional<QString> hint;
    if (!Handlers.empty())
        NoteHandlerInstruction(machine, ir);
    else if (Changed != 0)
        hint = CheckInterrupted(machine, ir);
    // Set last, since the interrupt is taken only after this instruction, even when that is the
    // RFI of the handler before.
    EntryFollows = HardwareEntryFollows(machine, ir);
    return hint;
}

void InterruptCheck::NoteHandlerInstruction(const Machine& machine, Word ir)
{
    Handler& handler = Handlers.back();
    if (GroupOf(ir) == GroupOf(BaseRFI)) {
        Return(machine);
        return;
    }
    if (GroupOf(ir) == GroupOf(BaseEEPC)) handler.RanEepc = true;
    // The mask cuts off rows above R15; row 16 would otherwise land in CarrySlot's bit.
    const std::uint32_t written =
        (RegisterRowsWrittenBy(machine, ir) & 0xFFFFu) | (WritesCarry(ir) ? Bit(CarrySlot) : 0);
    for (unsigned slot = 0; slot <= CarrySlot; ++slot)
        if ((written & Bit(slot)) != 0) handler.LastWriter[slot] = machine.PC;
}

void InterruptCheck::Return(const Machine& machine)
{
    // Copied because pop_back destroys the entry, while its fields are still needed below.
    const Handler handler = Handlers.back();
    Handlers.pop_back();
    std::uint32_t changed = 0;
    for (unsigned n = 0; n < 16; ++n)
        if (machine.R[n] != handler.R[n]) changed |= Bit(n);
    if (handler.RanEepc) changed &= ~Bit(ExchangedRegister);
    if (machine.Carry != handler.Carry) changed |= Bit(CarrySlot);
    if (!Handlers.empty()) return;  // a nested handler: the outer one's return decides
    Changed = changed;
    ChangedBy = handler.Start;
    ChangedWriters = handler.LastWriter;
}

std::optional<QString> InterruptCheck::CheckInterrupted(const Machine& machine, Word ir)
{
    const std::uint32_t read = RegistersReadBy(ir, *machine.ExtendedOps) | (ReadsCarry(ir) ? Bit(CarrySlot) : 0);
    const std::uint32_t written =
        (RegisterRowsWrittenBy(machine, ir) & 0xFFFFu) | (WritesCarry(ir) ? Bit(CarrySlot) : 0);
    const std::uint32_t seen = read & Changed;
    // Cleared even with the switch off, and a register both read and written counts as read. With
    // Changed = 0x28 (R3, R5), an instruction reading R3 and writing R5 gives seen = 0x08 and
    // leaves Changed at 0.
    Changed &= ~(seen | written);  // one hint for one change
    if (seen == 0 || !machine.Options->CheckInterruptHandler) return std::nullopt;
    // Only the lowest slot is named when several are seen; the carry, slot 16, comes last.
    unsigned slot = 0;
    while ((seen & Bit(slot)) == 0) ++slot;
    const Word writer = ChangedWriters[slot];
    const QString where = QStringLiteral("(%1: %2)").arg(LineOf(machine, writer), MnemonicAt(machine, writer));
    const QString handler = LineOf(machine, ChangedBy);
    const QString reader = LineOf(machine, machine.PC);
    if (slot == CarrySlot)
        return QStringLiteral(
                   "Der Interrupt-Handler ab %1 ändert das Carry-Flag; das unterbrochene Programm in %2 "
                   "sieht ein anderes Carry %3")
            .arg(handler, reader, where);
    return QStringLiteral(
               "Der Interrupt-Handler ab %1 ändert R%2; das unterbrochene Programm in %3 sieht einen "
               "anderen Wert %4")
        .arg(handler)
        .arg(slot)
        .arg(reader, where);
}

}  // namespace q5
