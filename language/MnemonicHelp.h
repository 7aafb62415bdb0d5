// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Mnemonics.h"

#include <QString>

namespace q5 {

// What the editor tells about a mnemonic or directive.
struct MnemonicHelp {
    QString OperandForm;  // "Rd, imm"; empty when the statement takes no operand
    QString Encoding;     // the word's bits, operand fields as letters: "0011 0100 iiii dddd"
    QString Explanation;  // one German line
    QString Ranges;       // what each operand may be: "Rd: R0 bis R15, imm: 0 bis 15"; empty for directives
    QString Carry;        // what the instruction does to the carry; empty for directives
};

// The mnemonic table, filled once.
const MnemonicTable& FilledMnemonicTable();

// The help of a table position 1..59; empty for any other.
MnemonicHelp HelpFor(const MnemonicTable& mnemonics, int position);

// The bits of a base code with the operand fields of its format written as letters.
QString EncodingPattern(Word base, InstructionFormat format);

}  // namespace q5
