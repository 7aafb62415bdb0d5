// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapExpression.h"

#include "assembler/SymbolTable.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/RegisterRows.h"
#include "numbers/IntegerText.h"

#include <array>
#include <cstring>
#include <functional>

using namespace q5;

namespace {

// Evaluates a text to one word, or to a message saying why there is none. EvaluateExpression looks
// for the operators in table order, gives the text on both sides to Operand and turns the outcome
// into 1 or 0; without an operator the whole text is one operand. The first operand that fails
// passes its message up unchanged.
struct Comparison {
    const char* Text;
    std::function<bool(Word, Word)> Holds;
};

// Longer operators first, so "<=" is not read as "<".
const std::array<Comparison, 6> Comparisons{{
    {"==", [](Word a, Word b) { return a == b; }},
    {"!=", [](Word a, Word b) { return a != b; }},
    {"<=", [](Word a, Word b) { return a <= b; }},
    {">=", [](Word a, Word b) { return a >= b; }},
    {"<", [](Word a, Word b) { return a < b; }},
    {">", [](Word a, Word b) { return a > b; }},
}};

DapValue Operand(const QString& raw, const Machine& machine, const SymbolTable& symbols)
{
    const QString text = raw.trimmed();
    if (text.isEmpty()) return {std::nullopt, QStringLiteral("Operand fehlt")};
    if (text.startsWith(u'[')) {
        if (!text.endsWith(u']')) return {std::nullopt, QStringLiteral("] fehlt: ") + text};
        // The address is an operand itself, so [[R1]] follows a pointer held in memory.
        const DapValue address = Operand(text.mid(1, text.size() - 2), machine, symbols);
        if (!address.Value) return address;
        return {PeekWord(machine, *address.Value), {}};
    }
    const QString upper = text.toUpper();
    if (upper == QLatin1String("CARRY")) return {Word(machine.Carry ? 1 : 0), {}};
    // Registers are tried before numbers and labels, so a label with a register's name is not
    // reached. The upper case lets r3 match R3.
    for (int row = 0; row < RegisterRows; ++row)
        if (upper == RegisterRowName(row)) return {RegisterOfRow(machine, row), {}};
    // The cast keeps the low 16 bits: 65537 would become 1.
    if (const auto number = ReadInteger(text)) return {static_cast<Word>(*number), {}};
    if (const int index = symbols.Find(upper, LocalBlockState{}); index != SymbolTable::NotFound)
        return {static_cast<Word>(symbols[index].Value), {}};
    return {std::nullopt, QStringLiteral("weder Register noch Zahl noch Label: ") + text};
}

}  // namespace

DapValue EvaluateExpression(const QString& text, const Machine& machine, const SymbolTable& symbols)
{
    for (const Comparison& comparison : Comparisons) {
        const qsizetype at = text.indexOf(QLatin1String(comparison.Text));
        if (at < 0) continue;
        const DapValue left = Operand(text.left(at), machine, symbols);
        if (!left.Value) return left;
        // The right side starts behind the whole operator: in "R1<=5" the operator is at 2 and the
        // operand at 4.
        const DapValue right = Operand(text.mid(at + qsizetype(std::strlen(comparison.Text))), machine, symbols);
        if (!right.Value) return right;
        return {Word(comparison.Holds(*left.Value, *right.Value) ? 1 : 0), {}};
    }
    return Operand(text, machine, symbols);
}
