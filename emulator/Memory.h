#pragma once

#include "dialogs/OptionSet.h"
#include "emulator/JournalRecords.h"
#include "emulator/Machine.h"
#include "emulator/MemoryMarks.h"

namespace q5 {

// The two ways instructions reach memory. Fetch and PutMem are inline because every
// instruction passes through them; the rare cases (odd address, MMU, devices, ROM) go to
// out-of-line functions so the common path stays a few instructions long.

Word MmuTranslate(const Machine& machine, Word address);
void WriteMmuRegister(Machine& machine, Word address, Word value);

// Memory word of a byte address by the index rule: no translation, no device, no mark,
// no ROM check. For the window's grid editing, "Clear RAM" and q5's dumps. A poke is a hand
// edit: the journal starts anew.
Word PeekWord(const Machine& machine, Word address);
void PokeWord(Machine& machine, Word address, Word value);

// Moves the read marks as the grids show them: any RAM read with a cell, operand reads
// in the first 8 KiB of ROM.
[[gnu::always_inline]] inline void NoteRead(Machine& machine, Word address, bool operandRead)
{
    if (address >= RamStart) {
        if (HasRamCell(address)) MoveMark(machine, MarkKind::RamRead, machine.RamReadMark, address);
    } else if (operandRead && address < RomReadMarkLimit) {
        MoveMark(machine, MarkKind::RomRead, machine.RomReadMark, HasRomCell(address) ? address : NoMark);
    }
}

// A stored word reaches its grid cell and moves the write mark only while Animation is on.
void NoteWrite(Machine& machine, Word address, Word value);

Word FetchSlow(Machine& machine, Word address, bool operandRead);
void PutMemSlow(Machine& machine, Word address, Word value, bool translate);

// operandRead is true for data and operand reads, false for instruction and vector fetches.
[[gnu::always_inline]] inline Word Fetch(Machine& machine, Word address, bool operandRead)
{
    if ((address & 1u) != 0 || machine.Options->MMUopt) [[unlikely]]
        return FetchSlow(machine, address, operandRead);
    NoteRead(machine, address, operandRead);
    return machine.Memory[MemoryIndex(address)];
}

[[gnu::always_inline]] inline void PutMem(Machine& machine, Word address, Word value, bool translate)
{
    if ((address & 1u) != 0 || address < RamStart || machine.Options->MMUopt) [[unlikely]] {
        PutMemSlow(machine, address, value, translate);
        return;
    }
    RecordMemory(machine, address);
    machine.Memory[MemoryIndex(address)] = value;
    if (machine.Animation) [[unlikely]]
        NoteWrite(machine, address, value);
}

}  // namespace q5
