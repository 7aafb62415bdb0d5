// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/InstructionHistory.h"

#include "emulator/FormatWord.h"
#include "emulator/JournalReader.h"
#include "isa/Disassembly.h"
#include "options/OptionSet.h"

#include <algorithm>
#include <optional>

namespace q5 {

namespace {

using Place = ChangePlace;
using Item = HistoryChange;

// Depends on the order of ChangePlace: the places before InterruptTaken hold a value with a before
// and an after, those from it on are events that stay separate. A new place has to be added on the
// matching side.
bool Merges(Place place) { return place < Place::InterruptTaken; }

// The machine's values as they were at the reader's cursor: the present state first, then
// each record read puts its old value back.
class HistoryWalk {
public:
    // Copies the small state at once. Memory words, the terminal and the messages are fetched when
    // a record first touches them, so a walk that never meets them does not pay for the copies.
    // The machine must stay unchanged while the walk lives, because those later fetches still
    // expect its present state.
    explicit HistoryWalk(const Machine& machine)
        : m_machine(machine), m_reader(machine.Journal), m_r(machine.R), m_carry(machine.Carry), m_sp(machine.SP),
          m_epc(machine.EPC), m_display(machine.DisplayValue), m_mmu(machine.MmuRegisters),
          m_enable(machine.InterruptEnable), m_pending(machine.PendingInterrupt)
    {
    }

    JournalReader& Reader() { return m_reader; }

    // The records above the journal's newest entry end: requests since the last instruction.
    void SkipOpenRecords()
    {
        // The items are thrown away, but Record still has to run: it puts the old values back, so
        // that the newest entry's new values are those at the end of its instruction and not those
        // a later request left.
        std::vector<Item> ignored;
        while (!m_reader.AtBottom() && !IsEntryEnd(m_reader.PeekTag())) Record(m_reader.PopTag(), ignored);
    }

    // The entry whose end is on top, its changes in the order they happened; false when the
    // journal ends inside it (its start was dropped).
    bool Entry(HistoryRecord& entry)
    {
        std::vector<Item> items;
        // Fields come off in the reverse of the order they were written: the end tag, the address,
        // the instruction word and, for EntryEndWithResult, the result bits and a register's old
        // value.
        const Change end = m_reader.PopTag();
        entry.Address = m_reader.Pop<Word>();
        entry.InstructionWord = m_reader.Pop<Word>();
        if (end == Change::EntryEndWithResult) {
            const auto bits = m_reader.Pop<std::uint8_t>();
            // Popped even when ResultRecorded is clear, because the word is part of the record
            // either way and the cursor must get past it.
            const Word old = m_reader.Pop<Word>();
            if ((bits & ResultRecorded) != 0) Register(static_cast<int>(bits & ResultRegisterMask), old, items);
            if ((bits & ResultCarryChanged) != 0) {
                // m_carry still holds the value after the instruction here, so the item has to be
                // made before the next line puts the old one back.
                items.push_back({Place::Carry, 0, Word{(bits & ResultOldCarry) != 0}, Word{m_carry}, {}});
                m_carry = (bits & ResultOldCarry) != 0;
            }
        }
        while (!m_reader.AtBottom() && !IsEntryEnd(m_reader.PeekTag())) Record(m_reader.PopTag(), items);
        // A complete entry has an earlier entry end beneath it. Without one the older part may be
        // gone, so the caller gets false and must not use the half-read entry.
        if (m_reader.AtBottom()) return false;
        // Reading downwards collected the newest change first. Merged keeps the first old and the
        // last new value it meets, which is right only in the order of execution.
        std::reverse(items.begin(), items.end());
        entry.Changes = Merged(items);
        return true;
    }

private:
    // Undoes one register write. The value held now is the one the write left, so it goes into the
    // item as the new value before the old one replaces it.
    void Register(int index, Word old, std::vector<Item>& items)
    {
        items.push_back(
            {Place::Register, static_cast<std::uint16_t>(index), old, m_r[static_cast<std::size_t>(index)], {}});
        m_r[static_cast<std::size_t>(index)] = old;
    }

    // The same for a single word of the walk's state, passed by reference. If a word holds 7 and
    // its records give the old values 5 and then 2, the items are 5 to 7 and 2 to 5, and Merged
    // makes them 2 to 7.
    void Value(Place place, Word& now, Word old, std::vector<Item>& items, std::uint16_t index = 0)
    {
        items.push_back({place, index, old, now, {}});
        now = old;
    }

    // A word not yet in the hash has not changed since the cursor's position, so the machine's
    // present value is still right for it. The reference points into the hash and may dangle after
    // the next insertion, so use it at once.
    Word& MemoryWord(std::uint16_t index)
    {
        const auto found = m_memory.find(index);
        if (found != m_memory.end()) return *found;
        return *m_memory.insert(index, m_machine.Memory[index]);
    }

    // Undoes the record whose tag was just popped. Each case must take exactly the bytes that
    // belong to its tag, even if the history shows nothing of them; otherwise the next tag would
    // be read from the middle of a value.
    void Record(Change tag, std::vector<Item>& items)
    {
        const auto code = static_cast<unsigned>(tag);
        const auto registerCode = static_cast<unsigned>(Change::Register);
        // Sixteen consecutive tags stand for the registers, so the number is in the tag itself:
        // Register + 3 is R3, and only its old value follows.
        if (code >= registerCode && code < registerCode + 16) {
            Register(static_cast<int>(code - registerCode), m_reader.Pop<Word>(), items);
            return;
        }
        switch (tag) {
        case Change::Memory: {
            // The old value lies above the index. The two pops are separate statements because the
            // order in which call arguments are evaluated is not fixed.
            const Word old = m_reader.Pop<Word>();
            const auto index = m_reader.Pop<std::uint16_t>();
            Value(Place::Memory, MemoryWord(index), old, items, index);
            break;
        }
        case Change::Epc: Value(Place::Epc, m_epc, m_reader.Pop<Word>(), items); break;
        case Change::Sp: Value(Place::Sp, m_sp, m_reader.Pop<Word>(), items); break;
        case Change::Mmu: {
            const Word old = m_reader.Pop<Word>();
            const auto index = m_reader.Pop<std::uint8_t>();
            Value(Place::Mmu, m_mmu[index], old, items, index);
            break;
        }
        case Change::Display: Value(Place::Display, m_display, m_reader.Pop<Word>(), items); break;
        case Change::Pending: {
            // The byte holds the request number plus one: 0 comes back as -1, and 1 as request 0.
            const int old = static_cast<int>(m_reader.Pop<std::uint8_t>()) - 1;
            // A request is always taken at the end of the instruction after it; showing the
            // taking is enough.
            if (m_pending == NoInterrupt && old != NoInterrupt)
                items.push_back({Place::InterruptTaken, static_cast<std::uint16_t>(old), 0, 0, {}});
            m_pending = old;
            break;
        }
        case Change::EnableWas0:
        case Change::EnableWas1:
            // The tag alone tells the old value, so there is nothing more to pop.
            items.push_back({Place::Enable, 0, Word{tag == Change::EnableWas1}, Word{m_enable}, {}});
            m_enable = tag == Change::EnableWas1;
            break;
        case Change::MessageAdded:
            if (!m_messages) m_messages = m_machine.Messages.Lines;
            // The record carries no text: the message it added is the last line of the copy as
            // walked back so far. The test protects back() and pop_back(), which are undefined on
            // an empty deque.
            if (!m_messages->empty()) {
                items.push_back({Place::Message, 0, 0, 0, m_messages->back()});
                m_messages->pop_back();
            }
            break;
        case Change::MessageTrimmed: {
            QString line = m_reader.PopText();
            if (!m_messages) m_messages = m_machine.Messages.Lines;
            // Gives the copy back the line that was trimmed from its front, so that an older
            // MessageAdded still finds its text. Trimming makes no item.
            m_messages->push_front(std::move(line));
            break;
        }
        // From here to the read and write marks, values are popped only to move the cursor on. The
        // WasNone tags carry nothing.
        case Change::CarryLabel: m_reader.Pop<std::uint8_t>(); break;
        case Change::TerminalHandshake: m_reader.Pop<std::uint16_t>(); break;
        case Change::Input: m_reader.Pop<std::uint16_t>(); break;
        case Change::ShownLine: m_reader.Pop<std::int32_t>(); break;
        case Change::RomReadMark:
        case Change::RamReadMark:
        case Change::RamWriteMark: m_reader.Pop<Word>(); break;
        case Change::RomReadMarkWasNone:
        case Change::RamReadMarkWasNone:
        case Change::RamWriteMarkWasNone: break;
        // Any tag without a case above ends up here, and Terminal pops nothing for one it does not
        // know. A new tag with a value therefore needs its own case.
        default: Terminal(tag, items); break;
        }
    }

    // The terminal is walked back on a copy, so that appended text can be read off its line.
    void Terminal(Change tag, std::vector<Item>& items)
    {
        if (!m_terminal) m_terminal = m_machine.Terminal;
        TerminalText& terminal = *m_terminal;
        // Gives null when there is no current line. A negative TerminalLine turns into a huge
        // unsigned index and fails the same test.
        const auto line = [&terminal]() -> QString* {
            const auto index = static_cast<std::size_t>(terminal.TerminalLine);
            return index < terminal.Lines.size() ? &terminal.Lines[index] : nullptr;
        };
        switch (tag) {
        case Change::TerminalAppended: {
            // Only the length was recorded, the text is still on the line: with "abcd" and a count
            // of 2 the item gets "cd" and the line becomes "ab".
            const auto count = m_reader.Pop<std::uint32_t>();
            if (QString* text = line()) {
                items.push_back({Place::Terminal, 0, 0, 0, text->right(count)});
                text->chop(count);
            }
            break;
        }
        case Change::TerminalLineCreated:
            if (!terminal.Lines.empty()) terminal.Lines.pop_back();
            break;
        case Change::TerminalNewLine:
            // Going forward, the new line was added at the end and became the current one, so both
            // the line and the index go back.
            if (!terminal.Lines.empty()) terminal.Lines.pop_back();
            --terminal.TerminalLine;
            items.push_back({Place::Terminal, 0, 0, 0, QStringLiteral("\n")});
            break;
        case Change::TerminalBackspaced: {
            const QChar character(m_reader.Pop<char16_t>());
            // Puts back the erased character, which the record had to carry because the line no
            // longer has it.
            if (QString* text = line()) text->append(character);
            items.push_back({Place::Terminal, 0, 0, 0, QStringLiteral("\b")});
            break;
        }
        case Change::TerminalDropped:
            terminal.Lines.push_front(m_reader.PopText());
            // A line put back at the front moves the others up by one, and the index has to follow
            // its line.
            ++terminal.TerminalLine;
            break;
        // The index is left alone here, since the TerminalCleared record restores it as a whole.
        case Change::TerminalClearedLine: terminal.Lines.push_front(m_reader.PopText()); break;
        case Change::TerminalCleared:
            // These two values are popped only to reach the line index beneath them.
            m_reader.Pop<std::int64_t>();
            m_reader.Pop<std::int64_t>();
            terminal.TerminalLine = m_reader.Pop<std::int32_t>();
            items.push_back({Place::TerminalCleared, 0, 0, 0, {}});
            break;
        default: break;
        }
    }

    // One item per place, its first old and its last new value; terminal text in one piece.
    static std::vector<Item> Merged(const std::vector<Item>& items)
    {
        // R3 going 4 to 5 and then 5 to 9 becomes one item, 4 to 9, at the place of the first
        // change. Unchanged values are removed only after merging, so that 4 to 5 and back to 4
        // disappears as well.
        std::vector<Item> merged;
        for (const Item& item : items) {
            const auto same = std::find_if(merged.begin(), merged.end(), [&item](const Item& other) {
                return other.Where == item.Where && other.Index == item.Index;
            });
            if (same != merged.end() && Merges(item.Where)) {
                // Old stays as the first change left it.
                same->New = item.New;
            } else if (item.Where == Place::Terminal && !merged.empty() && merged.back().Where == Place::Terminal) {
                // Text joins only the last item kept, so output before and after a TerminalCleared
                // stays in two pieces.
                merged.back().Text += item.Text;
            } else {
                merged.push_back(item);
            }
        }
        // A register written with its own value (a compare's d) changed nothing.
        std::erase_if(merged, [](const Item& item) { return Merges(item.Where) && item.Old == item.New; });
        return merged;
    }

    const Machine& m_machine;
    JournalReader m_reader;
    std::array<Word, 16> m_r;
    bool m_carry;
    Word m_sp;
    Word m_epc;
    Word m_display;
    std::array<Word, MmuRegisterCount> m_mmu;
    bool m_enable;
    int m_pending;
    QHash<std::uint16_t, Word> m_memory;  // the words changed since, by word index
    std::optional<TerminalText> m_terminal;
    std::optional<std::deque<QString>> m_messages;
};

// In double quotes, with the control characters written out, so that a change stays on
// its line.
QString Quoted(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        // Newline and backspace are tested before the general control range, which would otherwise
        // write them as \x0a and \x08. Quotes and backslashes are escaped so that the closing
        // quote stays unambiguous.
        if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == u'\b')
            quoted += QStringLiteral("\\b");
        else if (c == u'"' || c == u'\\')
            quoted += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + u'"';
}

QStringList Texts(const std::vector<Item>& items, const OptionSet& options)
{
    const auto word = [&options](Word value) { return FormatWord(options, value); };
    const auto change = [&word](const QString& name, const Item& item) {
        return name + QStringLiteral(": ") + word(item.Old) + QStringLiteral(" -> ") + word(item.New);
    };
    const auto bit = [](const QString& name, const Item& item) {
        return name + QStringLiteral(" %1 -> %2").arg(item.Old).arg(item.New);
    };
    QStringList texts;
    for (const Item& item : items) {
        switch (item.Where) {
        case Place::Register: texts << change(QStringLiteral("R") + QString::number(item.Index), item); break;
        case Place::Carry: texts << bit(QStringLiteral("Carry"), item); break;
        case Place::Memory:
            // Index counts words, the text shows the byte address: 0x4001 is shown as 0x8002. Only
            // the new value is given.
            texts << u'[' + word(static_cast<Word>(item.Index * 2)) + QStringLiteral("] := ") + word(item.New);
            break;
        case Place::Sp: texts << change(QStringLiteral("SP"), item); break;
        case Place::Epc: texts << change(QStringLiteral("EPC"), item); break;
        case Place::Mmu: texts << change(QStringLiteral("MMU") + QString::number(item.Index), item); break;
        case Place::Display: texts << change(QStringLiteral("Display"), item); break;
        case Place::Enable: texts << bit(QStringLiteral("IE"), item); break;
        case Place::InterruptTaken: texts << QStringLiteral("Interrupt ") + QString::number(item.Index); break;
        case Place::Terminal: texts << QStringLiteral("Terminal ") + Quoted(item.Text); break;
        case Place::TerminalCleared: texts << QStringLiteral("Terminal gelöscht"); break;
        case Place::Message: texts << QStringLiteral("Meldung ") + Quoted(item.Text); break;
        }
    }
    return texts;
}

}  // namespace

// Walks down from the newest instruction, whose number is the journal's Position, and turns the
// list round at the end. With Position 10 and most 3 it reads 10, 9 and 8 and returns 8, 9, 10.
std::vector<HistoryRecord> ReadHistoryRecords(const Machine& machine, std::size_t most, std::uint64_t after)
{
    std::vector<HistoryRecord> records;
    HistoryWalk walk(machine);
    // Has to come before the first Entry, which takes the top tag for an entry end without
    // checking it.
    walk.SkipOpenRecords();
    // Position 0 is the journal's base record, which ends no instruction.
    for (std::uint64_t number = machine.Journal.Position; number > after && number > 0 && records.size() < most;
         --number) {
        if (walk.Reader().AtBottom()) break;
        HistoryRecord record;
        // Nothing older can be complete after a cut-off entry, so the walk ends with what it has.
        if (!walk.Entry(record)) break;
        record.Number = number;
        records.push_back(std::move(record));
    }
    std::reverse(records.begin(), records.end());
    return records;
}

// The disassembly's options are copied here once, whereas Entry reads the number style of the
// changes from the machine's options at each call.
HistoryWording::HistoryWording(const Machine& machine, const QHash<Word, QString>& labels)
    : m_machine(machine), m_labels(labels)
{
    const OptionSet& options = *machine.Options;
    m_context.ExtendedOps = *machine.ExtendedOps;
    m_context.ByteOffset = options.ByteOffset;
    m_context.Traps = options.Trap_opt;
    m_context.Dollar = options.dolopt;
    // An address without a label gives an empty string.
    m_context.Label = [this](Word address) { return m_labels.value(address); };
}

HistoryEntry HistoryWording::Entry(const HistoryRecord& record) const
{
    HistoryEntry entry;
    entry.Number = record.Number;
    entry.Address = record.Address;
    entry.InstructionWord = record.InstructionWord;
    entry.Instruction = Disassemble(record.InstructionWord, record.Address, m_context);
    const Word line = m_machine.AddressLines[record.Address];
    entry.Line = line == NoLine ? 0 : line;
    entry.Changes = Texts(record.Changes, *m_machine.Options);
    return entry;
}

std::vector<HistoryEntry> ReadHistory(const Machine& machine, const QHash<Word, QString>& labels, std::size_t most,
                                      std::uint64_t after)
{
    const HistoryWording wording(machine, labels);
    std::vector<HistoryEntry> entries;
    for (const HistoryRecord& record : ReadHistoryRecords(machine, most, after))
        entries.push_back(wording.Entry(record));
    return entries;
}

// An entry without a source line leaves that field empty but keeps its tab, so the changes stay in
// the same column.
QString HistoryLine(const HistoryEntry& entry, const OptionSet& options)
{
    return QString::number(entry.Number) + u'\t' + FormatWord(options, entry.Address) + u'\t' +
        FormatWord(options, entry.InstructionWord) + u'\t' + entry.Instruction + u'\t' +
        (entry.Line > 0 ? QString::number(entry.Line) : QString()) + u'\t' + entry.Changes.join(QStringLiteral(", "));
}

}  // namespace q5
