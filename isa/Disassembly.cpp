// SPDX-License-Identifier: GPL-3.0-or-later
#include "isa/Disassembly.h"

#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"
#include "isa/Mnemonics.h"

#include <array>
#include <cstdint>

namespace q5 {

namespace {

using enum InstructionFormat;

// The mnemonic slot of every opcode (group and sub), built once from the mnemonic table:
// groups 2 and 3 by both fields, groups 4 to 15 by the group alone, the print directives by
// their base code.
struct OpcodeSlots {
    MnemonicTable Table;
    // Opcodes that no mnemonic claims stay 0. Slots fills in positions from 1 on, so 0 never
    // stands for an entry it made.
    std::array<int, 256> ByOpcode{};
    std::array<int, 4> ByPrintOperation{};
};

// Builds the tables on the first call and returns the same constant object afterwards; the
// initialization of a local static is thread-safe.
const OpcodeSlots& Slots()
{
    static const OpcodeSlots known = [] {
        OpcodeSlots built;
        InitMnemonicTable(built.Table);
        for (int position = 1; position < MnemonicSlots; ++position) {
            const MnemonicSlot& slot = built.Table.Slots[position];
            const Word base = slot.Base;
            if (slot.Format == Print || slot.Format == PrintNoOperand) {
                // Print directives share one opcode and differ in the second field: 0x0820 goes to
                // entry 2.
                built.ByPrintOperation[SecondOf(base)] = position;
            } else if (slot.Format != Directive && slot.Format != None) {
                if (GroupOf(base) >= 4) {
                    // From group 4 on the sub field holds operand bits, so all 16 opcodes of the
                    // group lead to the same slot: LDW takes 0x40 to 0x4F.
                    for (unsigned sub = 0; sub <= FieldMax; ++sub) built.ByOpcode[GroupOf(base) * 16 + sub] = position;
                } else {
                    built.ByOpcode[OpcodeOf(base)] = position;
                }
            }
        }
        return built;
    }();
    return known;
}

// Only the digits are put in upper case, so the prefix stays "0x": 255 gives 0x00FF.
QString Hex(Word value, const DisassemblyContext& context)
{
    return (context.Dollar ? QStringLiteral("$") : QStringLiteral("0x")) +
        QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString RegisterName(unsigned number) { return QStringLiteral("R") + QString::number(number); }

QString DefineWord(Word word, const DisassemblyContext& context)
{
    return QStringLiteral(".DEFW ") + Hex(word, context);
}

// Prefers a label; both an unset function and an empty answer fall back to the number.
QString Target(Word target, const DisassemblyContext& context)
{
    if (context.Label) {
        const QString label = context.Label(target);
        if (!label.isEmpty()) return label;
    }
    return Hex(target, context);
}

QString Extended(Word word, const DisassemblyContext& context)
{
    const QString x = RegisterName(FirstOf(word));
    // A set second field has no place in the source form and would be lost on reassembly, so such
    // a word stays data.
    if (!context.ExtendedOps || SecondOf(word) != 0) return DefineWord(word, context);
    switch (word & 0xFF00u) {
    case ExtendedMovToSp: return QStringLiteral("MOV SP, ") + x;
    case ExtendedMovFromSp: return QStringLiteral("MOV ") + x + QStringLiteral(", SP");
    case ExtendedPush: return QStringLiteral(".PUSH ") + x;
    case ExtendedPop: return QStringLiteral(".POP ") + x;
    default: return DefineWord(word, context);
    }
}

QString PrintDirective(Word word, const DisassemblyContext& context)
{
    const OpcodeSlots& known = Slots();
    // The size check also guards the array access below. 0x0812 passes with operation 1 and
    // register R2; 0x0842 has operation 4 and becomes .DEFW.
    if (SubOf(word) != SubOf(BasePRDEZ) || SecondOf(word) >= known.ByPrintOperation.size())
        return DefineWord(word, context);
    const MnemonicSlot& slot = known.Table.Slots[known.ByPrintOperation[SecondOf(word)]];
    if (slot.Format == PrintNoOperand) return FirstOf(word) == 0 ? slot.Name : DefineWord(word, context);
    return slot.Name + u' ' + RegisterName(FirstOf(word));
}

}  // namespace

QString Disassemble(Word word, Word address, const DisassemblyContext& context)
{
    // Groups 0 and 1 are handled before the opcode lookup, as their meaning hangs on the second
    // field or on the .EXTOP setting.
    if (GroupOf(word) == GroupOf(BasePRDEZ)) return PrintDirective(word, context);
    if (GroupOf(word) == GroupOf(ExtendedPush)) return Extended(word, context);

    const OpcodeSlots& known = Slots();
    const int position = known.ByOpcode[OpcodeOf(word)];
    if (position == NoMnemonic) return DefineWord(word, context);
    const MnemonicSlot& slot = known.Table.Slots[position];
    const QString name = slot.Name + u' ';
    const QString d = RegisterName(FirstOf(word));
    // For groups 4 to 15 this includes the sub field. A value above FieldMax thus shows bits
    // outside the first field: 0xC103 leaves 0x103, which JMP cannot express.
    const Word operands = static_cast<Word>(word - slot.Base);  // the bits the operands fill

    switch (slot.Format) {
    case OneRegister:
        // JMP's sub field belongs to no operand either.
        if (operands > FieldMax) return DefineWord(word, context);
        return name + d;
    case TwoRegisters: return name + d + QStringLiteral(", ") + RegisterName(SecondOf(word));
    case RegisterImmediate: return name + d + QStringLiteral(", ") + QString::number(SecondOf(word));
    case LoadStore: {
        // The sub field counts words. 0x4312 reads as offset 6 from R1 with ByteOffset and as 3
        // without.
        const unsigned offset = context.ByteOffset ? 2 * SubOf(word) : SubOf(word);
        return name + d + QStringLiteral(", ") + QString::number(offset) + u'(' + RegisterName(SecondOf(word)) + u')';
    }
    case Branch: {
        // The assembler takes targets within the address space only, so no wrap-around.
        const std::int32_t target = std::int32_t{address} + 2 + static_cast<std::int16_t>(BranchDisplacement(word));
        if (target < 0 || target > 0xFFFF) return DefineWord(word, context);
        return name + Target(static_cast<Word>(target), context);
    }
    case Trap:
        if (!context.Traps || operands > FieldMax) return DefineWord(word, context);
        return name + QString::number(FirstOf(word));
    // With no operands the word must equal the base code exactly; any extra bit makes it data.
    case NoOperand: return operands == 0 ? slot.Name : DefineWord(word, context);
    default: return DefineWord(word, context);
    }
}

}  // namespace q5
