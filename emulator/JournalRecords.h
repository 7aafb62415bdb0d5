// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"
#include "emulator/MemoryMap.h"

namespace q5 {

// What the core calls just before it changes a part of the machine, so that a back-step
// can put the old value back. Each is one test of Journal.On and a few bytes; the values
// that change on almost every instruction (a register, a memory word, a mark) are recorded
// without comparing old and new, the rare ones only when they differ.

// Only within an instruction, whose start reserved the room (UndoJournal::Reserve).
inline void RecordRegisterReserved(Machine& machine, unsigned index)
{
    machine.Journal.PutReserved(static_cast<Change>(static_cast<unsigned>(Change::Register) + index), machine.R[index]);
}

inline void RecordRegister(Machine& machine, unsigned index)
{
    if (machine.Journal.On) RecordRegisterReserved(machine, index);
}

// journal is the machine's, a journaled run's UndoJournal::Writer or NoJournal.
template <typename Journal>
[[gnu::always_inline]] inline void RecordMemory(Machine& machine, Word address, Journal& journal)
{
    if (!journal.On) return;
    const auto index = static_cast<std::uint16_t>(MemoryIndex(address));
    journal.Put(Change::Memory, index, machine.Memory[index]);
}

inline void RecordMemory(Machine& machine, Word address) { RecordMemory(machine, address, machine.Journal); }

inline void RecordCarryLabel(Machine& machine)
{
    if (!machine.Journal.On) return;
    const auto bits = static_cast<std::uint8_t>((machine.LastShownCarry ? 1 : 0) | (machine.ForceCarryRefresh ? 2 : 0));
    machine.Journal.Put(Change::CarryLabel, bits);
}

inline void RecordEpc(Machine& machine)
{
    if (machine.Journal.On) machine.Journal.Put(Change::Epc, machine.EPC);
}

inline void RecordStackPointer(Machine& machine)
{
    if (machine.Journal.On) machine.Journal.Put(Change::Sp, machine.SP);
}

inline void RecordMmuRegister(Machine& machine, int index)
{
    if (machine.Journal.On)
        machine.Journal.Put(Change::Mmu, static_cast<std::uint8_t>(index),
                            machine.MmuRegisters[static_cast<std::size_t>(index)]);
}

inline void RecordDisplay(Machine& machine)
{
    if (machine.Journal.On) machine.Journal.Put(Change::Display, machine.DisplayValue);
}

inline void RecordPendingInterrupt(Machine& machine, int next)
{
    if (machine.Journal.On && machine.PendingInterrupt != next)
        machine.Journal.Put(Change::Pending, static_cast<std::uint8_t>(machine.PendingInterrupt + 1));
}

inline void RecordInterruptEnable(Machine& machine, bool next)
{
    if (machine.Journal.On && machine.InterruptEnable != next)
        machine.Journal.Put(machine.InterruptEnable ? Change::EnableWas1 : Change::EnableWas0);
}

inline void RecordTerminalHandshake(Machine& machine)
{
    if (machine.Journal.On)
        machine.Journal.Put(Change::TerminalHandshake, static_cast<std::uint8_t>(machine.TerminalArmed),
                            machine.TerminalStrobeChar);
}

inline void RecordShownLine(Machine& machine, std::int32_t next)
{
    if (machine.Journal.On && machine.ShownLine != next) machine.Journal.Put(Change::ShownLine, machine.ShownLine);
}

// A mark about to move away from previous.
template <typename Journal>
[[gnu::always_inline]] inline void RecordMark(MarkKind kind, std::int32_t previous, Journal& journal)
{
    if (!journal.On) return;
    const auto offset = static_cast<unsigned>(kind);
    if (previous == NoMark)
        journal.Put(static_cast<Change>(static_cast<unsigned>(Change::RomReadMarkWasNone) + offset));
    else
        journal.Put(static_cast<Change>(static_cast<unsigned>(Change::RomReadMark) + offset),
                    static_cast<Word>(previous));
}

}  // namespace q5
