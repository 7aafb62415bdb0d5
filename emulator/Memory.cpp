// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Memory.h"

#include "emulator/BackStep.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Terminal.h"

namespace q5 {

// Carries out the accesses that the inline Fetch and PutMem hand over: odd addresses, the MMU,
// devices and ROM. An odd address is reported first, then the address, translated where the MMU
// applies, decides between device, MMU register and memory word. Old values are journaled before
// they are overwritten, while a poke drops the journal instead.
Word MmuTranslate(const Machine& machine, Word address)
{
    // The top four bits pick the register: 0x3124 uses register 3, and if that holds 0x8000 the
    // result is 0x8124.
    return MmuTranslateWith(machine.MmuRegisters[address >> 12], address);
}

void WriteMmuRegister(Machine& machine, Word address, Word value)
{
    // Expects an address inside the MMU window; 0x7012 and 0x7013 both give register 1.
    const int index = (address - MmuWindowFirst) / 2;
    // Must precede the assignment, because it records the register's current value.
    RecordMmuRegister(machine, index);
    machine.MmuRegisters[index] = value;
    machine.View->ShowMmuRegister(index);
}

Word PeekWord(const Machine& machine, Word address) { return machine.Memory[MemoryIndex(address)]; }

void PokeWord(Machine& machine, Word address, Word value)
{
    ForgetJournal(machine);
    machine.Memory[MemoryIndex(address)] = value;
}

void NoteWrite(Machine& machine, Word address, Word value)
{
    if (!machine.Animation) return;
    // The image load shows its words but leaves the write mark where the last run put it.
    if (address >= RamStart && !machine.LoadingImage)
        MoveMark(machine, MarkKind::RamWrite, machine.RamWriteMark, HasRamCell(address) ? address : NoMark);
    machine.View->NoteWrite(address, value);
}

Word FetchSlow(Machine& machine, Word address, bool operandRead)
{
    // The error names the address as given; the read goes on with the word containing it.
    if ((address & 1u) != 0) ReportEmulatorError(machine, TextOddFetch, address, machine.BreakOnError);
    const bool mmu = machine.Options->MMUopt;
    if (mmu) {
        address = MmuTranslate(machine, address);
        // Tested on the translated address; a register read returns here and so moves no read
        // mark.
        if (InMmuWindow(address)) return machine.MmuRegisters[(address - MmuWindowFirst) / 2];
    }
    NoteRead(machine, address, operandRead);
    return machine.Memory[MemoryIndex(address)];
}

void PutMemSlow(Machine& machine, Word address, Word value, bool translate)
{
    if ((address & 1u) != 0) ReportEmulatorError(machine, TextOddPutMem, address, machine.BreakOnError);
    const bool mmu = machine.Options->MMUopt;
    // The image load passes translate as false, so its addresses are taken as they stand.
    if (translate && mmu) address = MmuTranslate(machine, address);

    // The devices and the MMU window act even while the image loads.
    if (address == TerminalPort) {
        TerminalPortWrite(machine, value);
        return;
    }
    if (address == DisplayPort) {
        if (machine.DisplayValue != value) RecordDisplay(machine);
        machine.DisplayValue = value;
        machine.View->PaintDisplay();
        return;
    }
    if (mmu && InMmuWindow(address)) {
        WriteMmuRegister(machine, address, value);
        return;
    }
    // KeyData and InterruptCause lie below RamStart yet stay writable; other words there change
    // only while the image loads.
    if (address >= RamStart || machine.LoadingImage || address == KeyData || address == InterruptCause) {
        // Storing an equal value needs no record, as there is nothing to put back.
        if (machine.Memory[MemoryIndex(address)] != value) RecordMemory(machine, address);
        machine.Memory[MemoryIndex(address)] = value;
        NoteWrite(machine, address, value);
        return;
    }
    ReportEmulatorError(machine, TextRomWrite, address, machine.BreakOnError);
}

}  // namespace q5
