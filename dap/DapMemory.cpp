// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapMemory.h"

#include "assembler/AddressLabels.h"
#include "assembler/Assembler.h"
#include "dap/DapExpression.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "isa/Disassembly.h"
#include "options/OptionSet.h"

#include <QJsonArray>

#include <algorithm>

using namespace q5;

namespace {

// Builds the answer bodies for reading memory and for disassembling, changing neither the machine
// nor the assembly. Both start from the word that memoryReference evaluates to and return an empty
// object when it has no value. From there positions are 64-bit numbers, so a place before or
// behind the address space does not wrap round into it but is reported as unreadable bytes or as a
// placeholder row.
constexpr std::int64_t AddressSpace = 0x10000;
// The most a client gets at once: the whole address space.
constexpr std::int64_t MostBytes = AddressSpace;
// An instruction word takes two bytes, so this many rows cover the address space once.
constexpr std::int64_t MostInstructions = AddressSpace / 2;

std::optional<std::int64_t> Reference(const Machine& machine, const Assembler& assembly, const QJsonObject& arguments)
{
    const DapValue value =
        EvaluateExpression(arguments.value(QLatin1String("memoryReference")).toString(), machine, assembly.Symbols);
    if (!value.Value) return std::nullopt;
    return std::int64_t{*value.Value};
}

// Before the address space a disassembly's placeholder rows count down from -0x0002.
QString Hex(std::int64_t address)
{
    // Four digits are the least, not the most: 0x10000, the end of the address space, keeps all
    // five.
    const QString digits = QString::number(address < 0 ? -address : address, 16).toUpper().rightJustified(4, u'0');
    return (address < 0 ? QStringLiteral("-0x") : QStringLiteral("0x")) + digits;
}

}  // namespace

QJsonObject ReadMemoryBody(const Machine& machine, const Assembler& assembly, const QJsonObject& arguments)
{
    const auto reference = Reference(machine, assembly, arguments);
    if (!reference) return {};
    const std::int64_t start = *reference + arguments.value(QLatin1String("offset")).toInteger(0);
    // A negative or missing count becomes 0, and a huge one cannot make the answer grow beyond the
    // address space.
    const std::int64_t count =
        std::clamp<std::int64_t>(arguments.value(QLatin1String("count")).toInteger(0), 0, MostBytes);
    QByteArray bytes;
    // Bytes before address 0 are skipped: start -4 with count 8 gives the bytes 0 to 3 and leaves
    // 4 missing. A start behind the address space leaves the loop without a turn and the whole
    // count missing.
    std::int64_t address = std::max<std::int64_t>(start, 0);
    const std::int64_t end = std::min(start + count, AddressSpace);
    for (; address < end; ++address) {
        const Word word = PeekWord(machine, static_cast<Word>(address & ~std::int64_t{1}));
        // The high byte of a word lies at the even address: 0x1234 at 0x0100 gives 0x12 for 0x0100
        // and 0x34 for 0x0101. An odd address reads the word that contains it.
        bytes.append(static_cast<char>(address % 2 == 0 ? word >> 8 : word & 0xFF));
    }
    // Clamped like the loop's start, so the address given is that of the first byte in data.
    QJsonObject body{{QStringLiteral("address"), Hex(std::clamp<std::int64_t>(start, 0, AddressSpace))},
                     {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}};
    if (const std::int64_t missing = count - bytes.size(); missing > 0)
        body.insert(QStringLiteral("unreadableBytes"), static_cast<qint64>(missing));
    return body;
}

QJsonObject DisassembleBody(const Machine& machine, const Assembler& assembly, const QJsonObject& arguments,
                            const QJsonObject& source)
{
    const auto reference = Reference(machine, assembly, arguments);
    if (!reference) return {};
    // The reference is made even first; offset then counts bytes and instructionOffset words.
    // Reference 0x0101 with an instructionOffset of -3 starts at 0x00FA.
    const std::int64_t first = (*reference & ~std::int64_t{1}) + arguments.value(QLatin1String("offset")).toInteger(0) +
        2 * arguments.value(QLatin1String("instructionOffset")).toInteger(0);
    const std::int64_t count =
        std::clamp<std::int64_t>(arguments.value(QLatin1String("instructionCount")).toInteger(0), 0, MostInstructions);
    const QHash<Word, QString> labels = AddressLabels(assembly.Symbols);
    const OptionSet& options = *machine.Options;
    // The callback refers to labels without copying, so the context must not outlive it. An
    // address without a label gives an empty text.
    const DisassemblyContext context{assembly.ExtendedOps, options.ByteOffset, options.Trap_opt, options.dolopt,
                                     [&labels](Word address) { return labels.value(address); }};
    QJsonArray instructions;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t address = first + 2 * i;
        // Outside the address space the protocol wants placeholders, so the view keeps its rows.
        if (address < 0 || address >= AddressSpace) {
            instructions.append(QJsonObject{{QStringLiteral("address"), Hex(address)},
                                            {QStringLiteral("instruction"), QStringLiteral("??")},
                                            {QStringLiteral("presentationHint"), QStringLiteral("invalid")}});
            continue;
        }
        // The range check above makes this cast exact, and the address can index AddressLines.
        const auto at = static_cast<Word>(address);
        const Word word = PeekWord(machine, at);
        QJsonObject instruction{{QStringLiteral("address"), Hex(address)},
                                {QStringLiteral("instructionBytes"), FormatWord(options, word)},
                                {QStringLiteral("instruction"), Disassemble(word, at, context)}};
        if (const QString label = labels.value(at); !label.isEmpty())
            instruction.insert(QStringLiteral("symbol"), label);
        // Line and location go in together, and a word that no source line produced gets neither.
        // The location is the same source for each row.
        if (const Word line = machine.AddressLines[at]; line != NoLine) {
            instruction.insert(QStringLiteral("line"), line);
            instruction.insert(QStringLiteral("location"), source);
        }
        instructions.append(instruction);
    }
    return {{QStringLiteral("instructions"), instructions}};
}
