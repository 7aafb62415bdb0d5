// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/WatchRequest.h"

#include "assembler/SymbolTable.h"
#include "emulator/Machine.h"
#include "emulator/RegisterRows.h"
#include "numbers/IntegerText.h"

namespace q5 {

namespace {

// Turns the text of a watch into a target with access bits, and reads the watches back out of a
// machine. ReadWatchRequest splits off the access suffix and passes the rest to ReadWatchTarget,
// which tries register names, then numbers, then labels; the first match wins, so a label spelled
// like a register is not reached. A failure comes back as an empty Request with its error, and the
// machine is not changed here.
std::optional<int> WatchableRegisterRow(const QString& name)
{
    for (int row = 0; row < RegisterRows; ++row)
        if (RegisterRowWatchable(row) && name.compare(RegisterRowName(row), Qt::CaseInsensitive) == 0) return row;
    return std::nullopt;
}

std::optional<Word> LabelAddress(const QString& name, const SymbolTable* symbols)
{
    if (!symbols || name.startsWith(u'@')) return std::nullopt;
    const int index = symbols->Find(name.toUpper(), LocalBlockState{});
    if (index == SymbolTable::NotFound) return std::nullopt;
    const Symbol& symbol = (*symbols)[index];
    // Checked before the cast, which would wrap a value such as 0x10000 to address 0.
    if (symbol.Value < 0 || symbol.Value > 0xFFFF) return std::nullopt;
    return static_cast<Word>(symbol.Value);
}

}  // namespace

WatchRequestReading ReadWatchTarget(const QString& text, const SymbolTable* symbols)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) return {std::nullopt, WatchRequestError::Empty};
    if (const std::optional<int> row = WatchableRegisterRow(name)) return {WatchRequest{RegisterWatch(*row)}, {}};
    for (const int row : {PcRow, IrRow})
        if (name.compare(RegisterRowName(row), Qt::CaseInsensitive) == 0)
            return {std::nullopt, WatchRequestError::NotWatchable};
    // An address the options dialog would read, within the 16-bit address space.
    if (const std::optional<std::int32_t> number = ReadInteger(name)) {
        // A number out of range ends the search here and is not tried as a label.
        if (*number < 0 || *number > 0xFFFF) return {std::nullopt, WatchRequestError::Unknown};
        return {WatchRequest{MemoryWatch(static_cast<Word>(*number))}, {}};
    }
    if (const std::optional<Word> address = LabelAddress(name, symbols))
        return {WatchRequest{MemoryWatch(*address)}, {}};
    return {std::nullopt, WatchRequestError::Unknown};
}

WatchRequestReading ReadWatchRequest(const QString& text, const SymbolTable* symbols)
{
    // The last colon splits the text: "LOOP:r" gives target "LOOP" and a read watch, while ":w"
    // leaves an empty target and ends as Empty. The suffix is compared exactly, so "R5:W" is
    // BadAccess.
    const qsizetype colon = text.lastIndexOf(u':');
    std::uint8_t access = WatchWrite;
    QString target = text;
    if (colon >= 0) {
        const QString suffix = text.mid(colon + 1);
        if (suffix == QStringLiteral("r"))
            access = WatchRead;
        else if (suffix != QStringLiteral("w"))
            return {std::nullopt, WatchRequestError::BadAccess};
        target = text.left(colon);
    }
    WatchRequestReading reading = ReadWatchTarget(target, symbols);
    if (!reading.Request) return reading;
    // Needs the resolved target. "R5:r" is refused here, but "PC:r" has already returned as
    // NotWatchable.
    if (reading.Request->Target.IsRegister && access == WatchRead)
        return {std::nullopt, WatchRequestError::RegisterRead};
    reading.Request->Access = access;
    return reading;
}

std::vector<WatchRequest> ListWatches(const Machine& machine)
{
    std::vector<WatchRequest> watches;
    for (int row = 0; row < RegisterRows; ++row)
        if (const std::uint8_t bits = WatchOf(machine, RegisterWatch(row)); bits != 0)
            watches.push_back({RegisterWatch(row), bits});
    // Memory holds one entry per word, so index 0x4001 stands for byte address 0x8002.
    for (std::size_t index = 0; index < machine.Watches.Memory.size(); ++index)
        if (const std::uint8_t bits = machine.Watches.Memory[index]; bits != 0)
            watches.push_back({MemoryWatch(static_cast<Word>(index * 2)), bits});
    return watches;
}

}  // namespace q5
