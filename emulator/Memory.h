// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/JournalRecords.h"
#include "emulator/Machine.h"
#include "emulator/MemoryMarks.h"
#include "options/OptionSet.h"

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
// The journal arguments below are the machine's, a journaled run's UndoJournal::Writer or
// NoJournal.
template <typename Journal>
[[gnu::always_inline]] inline void NoteRead(Machine& machine, Word address, bool operandRead, Journal& journal)
{
    if (address >= RamStart) {
        if (HasRamCell(address)) MoveMark(machine, MarkKind::RamRead, machine.RamReadMark, address, journal);
    } else if (operandRead && address < RomReadMarkLimit) {
        MoveMark(machine, MarkKind::RomRead, machine.RomReadMark, HasRomCell(address) ? address : NoMark, journal);
    }
}

[[gnu::always_inline]] inline void NoteRead(Machine& machine, Word address, bool operandRead)
{
    NoteRead(machine, address, operandRead, machine.Journal);
}

// A stored word reaches its grid cell and moves the write mark only while Animation is on.
void NoteWrite(Machine& machine, Word address, Word value);

Word FetchSlow(Machine& machine, Word address, bool operandRead);
void PutMemSlow(Machine& machine, Word address, Word value, bool translate);

// operandRead is true for data and operand reads, false for instruction and vector fetches.
template <typename Journal>
[[gnu::always_inline]] inline Word Fetch(Machine& machine, Word address, bool operandRead, Journal& journal)
{
    if ((address & 1u) != 0 || machine.Options->MMUopt) [[unlikely]]
        return journal.OutOfLine([&] { return FetchSlow(machine, address, operandRead); });
    NoteRead(machine, address, operandRead, journal);
    return machine.Memory[MemoryIndex(address)];
}

[[gnu::always_inline]] inline Word Fetch(Machine& machine, Word address, bool operandRead)
{
    return Fetch(machine, address, operandRead, machine.Journal);
}

template <typename Journal>
[[gnu::always_inline]] inline void PutMem(Machine& machine, Word address, Word value, bool translate, Journal& journal)
{
    if ((address & 1u) != 0 || address < RamStart || machine.Options->MMUopt) [[unlikely]] {
        journal.OutOfLine([&] { PutMemSlow(machine, address, value, translate); });
        return;
    }
    RecordMemory(machine, address, journal);
    machine.Memory[MemoryIndex(address)] = value;
    if (machine.Animation) [[unlikely]]
        journal.OutOfLine([&] { NoteWrite(machine, address, value); });
}

[[gnu::always_inline]] inline void PutMem(Machine& machine, Word address, Word value, bool translate)
{
    PutMem(machine, address, value, translate, machine.Journal);
}

}  // namespace q5
