// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"
#include "isa/Disassembly.h"
#include "isa/Word.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace q5 {

// One executed instruction as the history shows it.
struct HistoryEntry {
    std::uint64_t Number = 0;  // the journal's Position after it: 1 for the first since the journal began
    Word Address = 0;
    Word InstructionWord = 0;
    QString Instruction;    // the disassembly
    std::int32_t Line = 0;  // source line of the address, 0 for none
    QStringList Changes;    // "R3: 0x0004 -> 0x0005", "[0x8002] := 0x0041", "Carry 0 -> 1", ...
};

// What one instruction changed, before it is put into words: a place with its value before
// and after, or a text. One change per place; the terminal's text in one piece.
enum class ChangePlace : std::uint8_t {
    Register,
    Carry,
    Memory,
    Sp,
    Epc,
    Mmu,
    Display,
    Enable,
    InterruptTaken,
    Terminal,
    TerminalCleared,
    Message
};

struct HistoryChange {
    ChangePlace Where = ChangePlace::Register;
    std::uint16_t Index = 0;  // register, word index, MMU register or the interrupt's cause
    Word Old = 0;
    Word New = 0;
    QString Text;  // terminal output, a message
};

// One executed instruction as the journal recorded it: what a trace keeps of it.
struct HistoryRecord {
    std::uint64_t Number = 0;  // as HistoryEntry::Number
    Word Address = 0;
    Word InstructionWord = 0;
    std::vector<HistoryChange> Changes;
};

constexpr std::size_t WholeHistory = std::numeric_limits<std::size_t>::max();

// The last `most` instructions in the machine's journal, oldest first, leaving out those
// numbered `after` or lower. The journal holds only old values, so the reader walks down
// from the machine's present state: the value after an instruction is the old value of
// the next later change of the same place, or the present value. Reads the journal
// through its own cursor and changes nothing.
std::vector<HistoryRecord> ReadHistoryRecords(const Machine& machine, std::size_t most = WholeHistory,
                                              std::uint64_t after = 0);

// Puts records of this machine's run into words: the disassembly (labels name branch
// targets), the source line and the changes, in the machine's number style.
class HistoryWording {
public:
    HistoryWording(const Machine& machine, const QHash<Word, QString>& labels);
    HistoryWording(const HistoryWording&) = delete;  // the disassembly's label lookup points here
    HistoryWording& operator=(const HistoryWording&) = delete;
    HistoryEntry Entry(const HistoryRecord& record) const;

private:
    const Machine& m_machine;
    const QHash<Word, QString> m_labels;
    DisassemblyContext m_context;
};

// ReadHistoryRecords, put into words.
std::vector<HistoryEntry> ReadHistory(const Machine& machine, const QHash<Word, QString>& labels,
                                      std::size_t most = WholeHistory, std::uint64_t after = 0);

// One entry as one line of text, the fields separated by tabs, the changes by ", ".
QString HistoryLine(const HistoryEntry& entry, const OptionSet& options);

}  // namespace q5
