// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/BackStep.h"

#include "emulator/GatheredView.h"
#include "emulator/Interrupts.h"
#include "emulator/RunControl.h"

namespace q5 {

namespace {

// Puts back what one record says and tells the view at once; the views that show several
// values together (the carry label, the terminal after a restore, the messages) are told
// once at the end, when the values are final.
class Undoing {
public:
    // Serves one whole back-step: Record and Result run for each undone entry, then ShowRest once.
    // It binds the view that machine.View points to now, so a replacement view must be installed
    // beforehand. m_lineShown is taken here because undone ShownLine records overwrite
    // machine.ShownLine on the way.
    explicit Undoing(Machine& machine)
        : m_machine(machine), m_journal(machine.Journal), m_view(*machine.View),
          m_lineShown(machine.ShownLine != NoEditorLine)
    {
    }

    // Undoes one record whose tag the caller has already popped. The operands come off in the
    // reverse order of their writing, and each case must pop exactly what was put, or the next
    // PopTag would read operand bytes as a tag.
    void Record(Change tag)
    {
        Machine& m = m_machine;
        const auto code = static_cast<unsigned>(tag);
        const auto registerCode = static_cast<unsigned>(Change::Register);
        // Sixteen consecutive tags hold the register number themselves: registerCode + 5 restores
        // R[5], and only the old value is popped.
        if (code >= registerCode && code < registerCode + 16) {
            const unsigned index = code - registerCode;
            m.R[index] = m_journal.Pop<Word>();
            m_view.ShowRegister(static_cast<int>(index));
            return;
        }
        switch (tag) {
        case Change::Memory: {
            const Word value = m_journal.Pop<Word>();
            const auto index = m_journal.Pop<std::uint16_t>();
            m.Memory[index] = value;
            // Memory is indexed by word while the view takes a byte address: index 16 is reported
            // as address 32.
            m_view.NoteWrite(static_cast<Word>(index * 2), value);
            break;
        }
        case Change::CarryLabel: {
            // Bit 0 is LastShownCarry and bit 1 ForceCarryRefresh, so 2 restores false and true.
            // The label waits for ShowRest because Result may still change Carry.
            const auto bits = m_journal.Pop<std::uint8_t>();
            m.LastShownCarry = (bits & 1) != 0;
            m.ForceCarryRefresh = (bits & 2) != 0;
            m_carryLabel = true;
            break;
        }
        case Change::Epc:
            m.EPC = m_journal.Pop<Word>();
            m_view.ShowEpc();
            break;
        case Change::Sp:
            m.SP = m_journal.Pop<Word>();
            m_view.ShowStackPointer();
            break;
        case Change::Mmu: {
            const Word value = m_journal.Pop<Word>();
            const auto index = m_journal.Pop<std::uint8_t>();
            m.MmuRegisters[index] = value;
            m_view.ShowMmuRegister(index);
            break;
        }
        case Change::Display:
            m.DisplayValue = m_journal.Pop<Word>();
            m_view.PaintDisplay();
            break;
        // Stored one higher so that -1 fits an unsigned byte: 0 restores -1 and 3 restores 2.
        case Change::Pending: m.PendingInterrupt = static_cast<int>(m_journal.Pop<std::uint8_t>()) - 1; break;
        // The old value lies in the tag itself, so there is nothing to pop.
        case Change::EnableWas0:
        case Change::EnableWas1:
            m.InterruptEnable = tag == Change::EnableWas1;
            m_view.ShowInterruptEnabled(m.InterruptEnable);
            break;
        case Change::TerminalHandshake:
            m.TerminalStrobeChar = m_journal.Pop<std::uint8_t>();
            m.TerminalArmed = m_journal.Pop<std::uint8_t>() != 0;
            break;
        case Change::Input: {
            const auto key = m_journal.Pop<std::uint8_t>();
            const auto kind = m_journal.Pop<InputKind>();
            // Kept with the position reached so far, so that ReplayInputs can take the request
            // again at the same point.
            m_journal.PushReplay({m_journal.Position, kind, key});
            break;
        }
        case Change::ShownLine: m.ShownLine = m_journal.Pop<std::int32_t>(); break;
        case Change::MessageAdded:
            m.Messages.Lines.pop_back();
            m_messages = true;
            break;
        case Change::MessageTrimmed:
            m.Messages.Lines.push_front(m_journal.PopText());
            m_messages = true;
            break;
        case Change::RomReadMark:
        case Change::RamReadMark:
        case Change::RamWriteMark:
            // The subtraction needs the three mark tags to stand in the order of MarkKind; the
            // same holds for the three WasNone tags, which carry no address.
            MoveMarkBack(static_cast<MarkKind>(code - static_cast<unsigned>(Change::RomReadMark)),
                         m_journal.Pop<Word>());
            break;
        case Change::RomReadMarkWasNone:
        case Change::RamReadMarkWasNone:
        case Change::RamWriteMarkWasNone:
            MoveMarkBack(static_cast<MarkKind>(code - static_cast<unsigned>(Change::RomReadMarkWasNone)), NoMark);
            break;
        default: UndoTerminal(tag); break;
        }
    }

    // One byte packs the flags and the register number, and old counts only if ResultRecorded is
    // set. Carry is restored without telling the view, since the label has records of its own.
    void Result(std::uint8_t bits, Word old)
    {
        if ((bits & ResultCarryChanged) != 0) m_machine.Carry = (bits & ResultOldCarry) != 0;
        if ((bits & ResultRecorded) == 0) return;
        const unsigned index = bits & ResultRegisterMask;
        m_machine.R[index] = old;
        m_view.ShowRegister(static_cast<int>(index));
    }

    void ShowRest()
    {
        Machine& m = m_machine;
        if (m_carryLabel) {
            if (m.ForceCarryRefresh)
                m_view.ShowCarryUnknown();
            else
                m_view.ShowCarry();
        }
        if (m_terminalRestored) m_view.TerminalRestored();
        if (m_messages) m_view.MessagesRestored();
        // UndoEntry sets PC and IR without telling the view, so their rows are shown here.
        m_view.ShowRegister(PcRow);
        m_view.ShowRegister(IrRow);
        // The editor's mark goes first: where the restored state marks no line, or on the
        // breakpoint line, the old mark would otherwise stay.
        if (m_lineShown) m_machine.Editor->ResetActiveLine();
        // The mark of a back-step is no change to take back later.
        m_journal.On = false;
        ShowLine(m, m.PC);
        m_journal.On = true;
    }

    // What ShowRest's marking does to the machine, without telling the editor: for a series
    // of entries undone with one ShowRest at the end.
    void FollowLine()
    {
        const std::int32_t line = m_machine.AddressLines[m_machine.PC];
        // On the breakpoint line ShownLine keeps the value that the undone records gave it.
        if (line != m_machine.BreakpointLine) m_machine.ShownLine = line;
    }

private:
    void MoveMarkBack(MarkKind kind, std::int32_t address)
    {
        std::int32_t& mark = kind == MarkKind::RomRead ? m_machine.RomReadMark
            : kind == MarkKind::RamRead                ? m_machine.RamReadMark
                                                       : m_machine.RamWriteMark;
        // Saved before the overwrite because the view is told both the old and the new place.
        const std::int32_t from = mark;
        mark = address;
        m_view.MarkMoved(kind, from, address);
    }

    void UndoTerminal(Change tag)
    {
        TerminalText& terminal = m_machine.Terminal;
        switch (tag) {
        case Change::TerminalAppended: {
            const auto count = m_journal.Pop<std::uint32_t>();
            // Undoing runs backwards, so the text added last is at the end of the current line and
            // can be cut off by its length.
            terminal.Lines[static_cast<std::size_t>(terminal.TerminalLine)].chop(count);
            terminal.Characters -= count;
            m_view.TerminalLineChanged(terminal.TerminalLine);
            break;
        }
        case Change::TerminalLineCreated:
            // The line is empty by now, as its text was taken off by later records, so Characters
            // stays as it is. TerminalLine stays too, unlike in the next case, where the cursor
            // had moved on to the new line.
            terminal.Lines.pop_back();
            m_view.TerminalLinesRemoved(1);
            break;
        case Change::TerminalNewLine:
            terminal.Lines.pop_back();
            --terminal.TerminalLine;
            m_view.TerminalLinesRemoved(1);
            break;
        case Change::TerminalBackspaced:
            terminal.Lines[static_cast<std::size_t>(terminal.TerminalLine)].append(QChar(m_journal.Pop<char16_t>()));
            ++terminal.Characters;
            m_view.TerminalLineChanged(terminal.TerminalLine);
            break;
        case Change::TerminalDropped: {
            QString line = m_journal.PopText();
            // The size is read before the line is moved away.
            terminal.Characters += line.size();
            terminal.Lines.push_front(std::move(line));
            ++terminal.TerminalLine;
            --terminal.DroppedLines;
            m_terminalRestored = true;
            break;
        }
        case Change::TerminalClearedLine:
            // No counters change here; the TerminalCleared record restores all three at once.
            terminal.Lines.push_front(m_journal.PopText());
            m_terminalRestored = true;
            break;
        case Change::TerminalCleared:
            terminal.DroppedLines = m_journal.Pop<std::int64_t>();
            terminal.Characters = m_journal.Pop<std::int64_t>();
            terminal.TerminalLine = m_journal.Pop<std::int32_t>();
            m_terminalRestored = true;
            break;
        default: break;
        }
    }

    Machine& m_machine;
    UndoJournal& m_journal;
    EmulatorView& m_view;
    bool m_lineShown;  // the editor marks a line now
    bool m_carryLabel = false;
    bool m_terminalRestored = false;
    bool m_messages = false;
};

}  // namespace

bool CanStepBack(const Machine& machine) { return machine.Journal.UndoableEntries() > 0; }

namespace {

// Undoes the requests that arrived since the last instruction, then that instruction down to
// the end of the one before it, its own requests included.
void UndoEntry(Machine& machine, Undoing& undo)
{
    UndoJournal& journal = machine.Journal;
    while (!journal.AtEntryEnd()) undo.Record(journal.PopTag());
    // The first loop has stopped at this end record. Beneath its tag lie the address, a second
    // word and, for EntryEndWithResult, the result byte and the old register value.
    const Change end = journal.PopTag();
    machine.PC = journal.Pop<Word>();  // the instruction's own address
    // Popped only to reach what lies beneath; IR is restored from the preceding end record below.
    journal.Pop<Word>();
    if (end == Change::EntryEndWithResult) {
        const auto bits = journal.Pop<std::uint8_t>();
        undo.Result(bits, journal.Pop<Word>());
    }
    // Must come before the second loop, so that requests recorded within this entry are kept for
    // replay with the earlier position.
    journal.PoppedEntryEnd();
    --machine.Executed;
    while (!journal.AtEntryEnd()) undo.Record(journal.PopTag());
    // Only peeks, as this end record belongs to the preceding instruction and is needed when that
    // one is undone. Below the oldest instruction it is the base written by ForgetJournal.
    journal.PeekEntryEnd(machine.IR, machine.InstructionAddress);
}

// The oldest position a back-step can reach.
std::uint64_t JournalFloor(const UndoJournal& journal) { return journal.Position - journal.UndoableEntries(); }

}  // namespace

BackStepResult StepBack(Machine& machine)
{
    UndoJournal& journal = machine.Journal;
    // An empty journal has two causes: old entries were dropped, or nothing has run since it
    // began.
    if (journal.UndoableEntries() == 0)
        return journal.Truncated() ? BackStepResult::EndReached : BackStepResult::NothingToUndo;
    Undoing undo(machine);
    UndoEntry(machine, undo);
    undo.ShowRest();
    return BackStepResult::SteppedBack;
}

bool StopsGoingBack(const Machine& machine)
{
    // UndoEntry has left PC at the undone instruction, so the watch test looks at the instruction
    // that a step forward would execute next.
    return OnBreakpointLine(machine) || WatchHitOfInstructionAtPc(machine).has_value();
}

// Picks a target position and undoes entries until it is reached or StopsGoingBack holds. With
// Position 120, noted starts 50 and 100 and a floor of 20, the target is 100. A second call at 100
// discards that start, as it is no longer below the position, and goes on to 50.
BackStepResult StepBackToPreviousStop(Machine& machine)
{
    UndoJournal& journal = machine.Journal;
    if (!CanStepBack(machine)) return StepBack(machine);
    std::deque<std::uint64_t>& stops = journal.Stops;
    while (!stops.empty() && stops.back() >= journal.Position) stops.pop_back();
    const std::uint64_t floor = JournalFloor(journal);
    // A start below the floor lies in dropped entries and cannot be reached, so the floor takes
    // its place.
    const bool stopKept = !stops.empty() && stops.back() >= floor;
    const std::uint64_t target = stopKept ? stops.back() : floor;

    // The window hears of the way back only at its end, once per value; the machine's
    // marked line follows each entry as after single back-steps.
    EmulatorView* view = machine.View;
    GatheredView gathered(*view);
    // Installed before Undoing is constructed, which binds the view it finds; the other way round
    // each entry would reach the window.
    machine.View = &gathered;
    Undoing undo(machine);
    // At least one entry is undone before the stop test. Otherwise a call made on a breakpoint
    // line would never leave it. The target is below the current position here, so an entry is
    // there to undo.
    do {
        UndoEntry(machine, undo);
        undo.FollowLine();
    } while (journal.Position > target && !StopsGoingBack(machine));
    undo.ShowRest();
    // ShowRest still reports to the gathering view; only then does the real one return and get
    // everything through ShowAll.
    machine.View = view;
    gathered.ShowAll(machine);

    // Ending early at a breakpoint or watch is a normal step back, even with a truncated journal;
    // only arriving at the floor for want of a kept start counts as the end.
    const bool cutShort = !stopKept && journal.Truncated() && journal.Position == target;
    return cutShort ? BackStepResult::EndReached : BackStepResult::SteppedBack;
}

void NoteRunStart(Machine& machine)
{
    UndoJournal& journal = machine.Journal;
    if (!journal.On) return;
    std::deque<std::uint64_t>& stops = journal.Stops;
    // Starts below the floor are out of reach and go from the front. Those at or past the current
    // position belong to an undone future or would be duplicates, and go from the back. The rest
    // stays ascending with the newest last: 50 and 100 at position 80 become 50 and 80.
    const std::uint64_t floor = JournalFloor(journal);
    while (!stops.empty() && stops.front() < floor) stops.pop_front();
    while (!stops.empty() && stops.back() >= journal.Position) stops.pop_back();
    stops.push_back(journal.Position);
}

void ForgetJournal(Machine& machine)
{
    machine.Journal.Clear();
    machine.Journal.Stops.clear();
    // UndoEntry searches down to an end record and reads IR and InstructionAddress from it, so
    // even a journal without instructions needs this one at the bottom.
    if (machine.Journal.On) machine.Journal.PutBase(machine.IR, machine.InstructionAddress);
}

void StartJournal(Machine& machine)
{
    // Set first, because ForgetJournal writes the base only while recording is on.
    machine.Journal.On = true;
    ForgetJournal(machine);
}

void ReplayInputs(Machine& machine)
{
    UndoJournal& journal = machine.Journal;
    // Marks the requests below as kept ones, or the first InputRecording would discard those still
    // waiting. They are recorded again all the same, so they can be undone once more.
    journal.Replaying = true;
    ReplayInput input{};
    while (journal.TakeReplay(input)) {
        switch (input.Kind) {
        case InputKind::InterruptButton: InterruptButtonRequest(machine); break;
        case InputKind::ClockTick: ClockTickRequest(machine); break;
        case InputKind::TerminalKey: TerminalKeyRequest(machine, input.Key); break;
        }
    }
    journal.Replaying = false;
}

// Must be constructed before the request changes anything: m_top remembers where the journal
// ended, and the destructor compares against it.
InputRecording::InputRecording(Machine& machine, InputKind kind, std::uint8_t key)
    : m_journal(machine.Journal), m_top(machine.Journal.Top()), m_kind(kind), m_key(key)
{
    if (m_journal.On && !m_journal.Replaying) m_journal.DiscardReplay();
}

// The Input record goes on top of the request's changes, so undoing meets it first. It is put as
// kind, then key, which Record pops as key, then kind.
InputRecording::~InputRecording()
{
    // A request that changed nothing (a tick while one is pending) needs no replay.
    if (m_journal.On && m_journal.Top() != m_top) m_journal.Put(Change::Input, m_kind, m_key);
}

}  // namespace q5
