// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/MachineSnapshot.h"

#include <cstring>
#include <tuple>

namespace q5 {

namespace {

// Copies a machine's state into a snapshot, writes a snapshot back into a machine, and compares
// two machines. Capture and restore cut memory into the same pages and compare them by content:
// capture to share a page with the previous snapshot, restore to skip one that already matches.
// Restore sets each value before it tells the view, so a view that reads the machine then finds
// the new one. State added to the snapshot has to be carried by capture, restore and the
// comparison alike, or a jump leaves it as it was.
const Word* PageOf(const Machine& machine, std::size_t page)
{
    return machine.Memory.data() + page * SnapshotPageWords;
}

// words must point at the start of a whole page: the compare reads all 512 words.
bool PageEquals(const SnapshotPage& kept, const Word* words)
{
    return std::memcmp(kept.data(), words, sizeof(SnapshotPage)) == 0;
}

// Sets changed but never clears it, so a caller that reuses one flag must reset it before the next
// value.
template <typename Value> void Assign(Value& into, const Value& from, bool& changed)
{
    if (into == from) return;
    into = from;
    changed = true;
}

// Keeps the old position before overwriting it, as the view is told both ends of the move.
void RestoreMark(std::int32_t& mark, std::int32_t value, MarkKind kind, EmulatorView& view)
{
    if (mark == value) return;
    const std::int32_t from = mark;
    mark = value;
    view.MarkMoved(kind, from, value);
}

}  // namespace

std::unique_ptr<MachineSnapshot> CaptureSnapshot(const Machine& machine, const MachineSnapshot* previous)
{
    auto snapshot = std::make_unique<MachineSnapshot>();
    MachineSnapshot& s = *snapshot;
    s.Executed = machine.Executed;
    s.R = machine.R;
    s.PC = machine.PC;
    s.IR = machine.IR;
    s.InstructionAddress = machine.InstructionAddress;
    s.EPC = machine.EPC;
    s.SP = machine.SP;
    s.Carry = machine.Carry;
    for (std::size_t page = 0; page < SnapshotPages; ++page) {
        const Word* words = PageOf(machine, page);
        // Content decides, not whether a write took place: a page written and then put back is
        // shared again. The shared pointer keeps the page alive when the timeline later erases the
        // previous snapshot.
        if (previous != nullptr && PageEquals(*previous->Pages[page], words)) {
            s.Pages[page] = previous->Pages[page];
            continue;
        }
        auto copy = std::make_shared<SnapshotPage>();
        std::memcpy(copy->data(), words, sizeof(SnapshotPage));
        // From here the page is reached as const only; sharing relies on its never changing again.
        s.Pages[page] = std::move(copy);
    }
    s.MmuRegisters = machine.MmuRegisters;
    s.DisplayValue = machine.DisplayValue;
    s.TerminalArmed = machine.TerminalArmed;
    s.TerminalStrobeChar = machine.TerminalStrobeChar;
    s.Terminal = CaptureTerminal(machine.Terminal, previous != nullptr ? &previous->Terminal : nullptr);
    s.Messages = machine.Messages;
    s.InterruptEnable = machine.InterruptEnable;
    s.PendingInterrupt = machine.PendingInterrupt;
    s.ShownLine = machine.ShownLine;
    s.LastShownCarry = machine.LastShownCarry;
    s.ForceCarryRefresh = machine.ForceCarryRefresh;
    s.RomReadMark = machine.RomReadMark;
    s.RamReadMark = machine.RamReadMark;
    s.RamWriteMark = machine.RamWriteMark;
    return snapshot;
}

void RestoreSnapshot(Machine& machine, const MachineSnapshot& s, EmulatorView& view)
{
    Machine& m = machine;
    m.Executed = s.Executed;
    for (std::size_t r = 0; r < s.R.size(); ++r) {
        if (m.R[r] == s.R[r]) continue;
        m.R[r] = s.R[r];
        view.ShowRegister(static_cast<int>(r));
    }
    m.PC = s.PC;
    m.IR = s.IR;
    m.InstructionAddress = s.InstructionAddress;
    // PC and IR are reported even when unchanged, unlike the registers above.
    view.ShowRegister(PcRow);
    view.ShowRegister(IrRow);
    bool changed = false;
    Assign(m.EPC, s.EPC, changed);
    if (changed) view.ShowEpc();
    changed = false;
    Assign(m.SP, s.SP, changed);
    if (changed) view.ShowStackPointer();
    m.Carry = s.Carry;
    for (std::size_t page = 0; page < SnapshotPages; ++page) {
        Word* words = m.Memory.data() + page * SnapshotPageWords;
        const SnapshotPage& kept = *s.Pages[page];
        if (PageEquals(kept, words)) continue;
        for (std::size_t i = 0; i < SnapshotPageWords; ++i) {
            if (words[i] == kept[i]) continue;
            words[i] = kept[i];
            // The view gets a byte address, two per word: word 5 of page 3 is (3 * 512 + 5) * 2 =
            // 3082.
            view.NoteWrite(static_cast<Word>((page * SnapshotPageWords + i) * 2), kept[i]);
        }
    }
    for (std::size_t index = 0; index < s.MmuRegisters.size(); ++index) {
        if (m.MmuRegisters[index] == s.MmuRegisters[index]) continue;
        m.MmuRegisters[index] = s.MmuRegisters[index];
        view.ShowMmuRegister(static_cast<int>(index));
    }
    changed = false;
    Assign(m.DisplayValue, s.DisplayValue, changed);
    if (changed) view.PaintDisplay();
    m.TerminalArmed = s.TerminalArmed;
    m.TerminalStrobeChar = s.TerminalStrobeChar;
    TerminalText terminal = RestoreTerminal(s.Terminal);
    // Compared before the move below replaces the old text. DroppedLines counts too, since a
    // program repeating one line can scroll on while its lines stay equal.
    const bool terminalChanged = m.Terminal.Lines != terminal.Lines || m.Terminal.DroppedLines != terminal.DroppedLines;
    m.Terminal = std::move(terminal);
    if (terminalChanged) view.TerminalRestored();
    if (m.Messages.Lines != s.Messages.Lines) {
        m.Messages = s.Messages;
        view.MessagesRestored();
    }
    changed = false;
    Assign(m.InterruptEnable, s.InterruptEnable, changed);
    if (changed) view.ShowInterruptEnabled(m.InterruptEnable);
    m.PendingInterrupt = s.PendingInterrupt;
    // Only the number is put back here; in a jump, Timeline::Travel marks the line in the editor
    // afterwards.
    m.ShownLine = s.ShownLine;
    m.LastShownCarry = s.LastShownCarry;
    m.ForceCarryRefresh = s.ForceCarryRefresh;
    // Tests the flag just restored, and one of the two calls is made on every restore. Neither is
    // passed the carry, so Carry, LastShownCarry and the flag must be set first.
    if (m.ForceCarryRefresh)
        view.ShowCarryUnknown();
    else
        view.ShowCarry();
    RestoreMark(m.RomReadMark, s.RomReadMark, MarkKind::RomRead, view);
    RestoreMark(m.RamReadMark, s.RamReadMark, MarkKind::RamRead, view);
    RestoreMark(m.RamWriteMark, s.RamWriteMark, MarkKind::RamWrite, view);
}

// RefillJournal takes over a scratch run's journal only if this holds. Executed is not compared;
// that caller has already run the scratch machine to the same count.
bool SameMachineState(const Machine& a, const Machine& b)
{
    // std::tie holds references, so no line is copied; the parameter must stay a reference, or the
    // tuple would outlive what it refers to.
    const auto terminal = [](const TerminalText& t) {
        return std::tie(t.Lines, t.TerminalLine, t.Characters, t.DroppedLines);
    };
    const auto devices = [](const Machine& m) {
        return std::tie(m.DisplayValue, m.TerminalArmed, m.TerminalStrobeChar, m.Messages.Lines, m.InterruptEnable,
                        m.PendingInterrupt, m.LastShownCarry, m.ForceCarryRefresh, m.RomReadMark, m.RamReadMark,
                        m.RamWriteMark);
    };
    // The small values come first, so a difference there ends the test before memory and the
    // terminal's lines are compared.
    return a.R == b.R && a.PC == b.PC && a.IR == b.IR && a.InstructionAddress == b.InstructionAddress &&
        a.EPC == b.EPC && a.SP == b.SP && a.Carry == b.Carry && a.MmuRegisters == b.MmuRegisters &&
        a.Memory == b.Memory && devices(a) == devices(b) && terminal(a.Terminal) == terminal(b.Terminal);
}

}  // namespace q5
