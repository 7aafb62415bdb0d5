// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineEvent.h"

#include "emulator/BackStep.h"
#include "emulator/Carry.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/Opening.h"
#include "emulator/RegisterRows.h"

namespace q5 {

// Packs one input or hand edit into a small record and later carries it out on a machine. Applying
// a record reads only its kind, target and value, not its count, so the caller must apply records
// at the right instruction count and in order. Changes go to the machine first and to its view
// after, as the view shows the resulting state.
TimelineEvent MakeTimelineEvent(std::uint64_t at, TimelineEventKind kind, Word target, Word value)
{
    TimelineEvent event{};
    // At is a 40-bit field, so a count must stay below 2^40 to be kept whole.
    event.At = at;
    event.Kind = static_cast<std::uint8_t>(kind);
    event.Target = target;
    event.Value = value;
    return event;
}

void ApplyTimelineEvent(Machine& machine, const TimelineEvent& event)
{
    const auto target = static_cast<Word>(event.Target);
    // There is no default case: a kind outside the enumeration changes nothing.
    switch (event.KindOf()) {
    case TimelineEventKind::InterruptButton: InterruptButtonRequest(machine); break;
    case TimelineEventKind::ClockTick: ClockTickRequest(machine); break;
    // Only the low byte is the key: 0x0141 arrives as 0x41.
    case TimelineEventKind::TerminalKey: TerminalKeyRequest(machine, static_cast<std::uint8_t>(event.Value)); break;
    case TimelineEventKind::ClearDisp: ClearTerminal(machine); break;
    case TimelineEventKind::RegisterRow:
        if (WriteRegisterRow(machine, target, event.Value)) machine.View->ShowRegister(target);
        break;
    case TimelineEventKind::MemoryWord:
        PokeWord(machine, target, event.Value);
        machine.View->NoteWrite(target, event.Value);
        break;
    case TimelineEventKind::InvertCarry: InvertCarry(machine); break;
    case TimelineEventKind::ResetPc: ResetProgramCounter(machine); break;
    case TimelineEventKind::ClearRam: {
        const auto before = machine.Memory;  // the grid repaints the words that changed
        ClearRam(machine);
        for (std::size_t index = 0; index < before.size(); ++index)
            if (before[index] != machine.Memory[index])
                machine.View->NoteWrite(static_cast<Word>(index * 2), machine.Memory[index]);
        machine.View->RamCleared();
        break;
    }
    case TimelineEventKind::ClearMmu: ClearMmu(machine); break;
    case TimelineEventKind::MmuRegister:
        ForgetJournal(machine);  // a hand edit
        // The remainder keeps any 16-bit target inside the register array, and the view gets the
        // same index.
        machine.MmuRegisters[target % MmuRegisterCount] = event.Value;
        machine.View->ShowMmuRegister(target % MmuRegisterCount);
        break;
    case TimelineEventKind::DisplayWord:
        ForgetJournal(machine);
        machine.DisplayValue = event.Value;
        machine.View->PaintDisplay();
        break;
    case TimelineEventKind::ClearMessages: ClearMessages(machine); break;
    }
}

}  // namespace q5
