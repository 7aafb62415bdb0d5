// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

#include <optional>

namespace q5 {

// One operand of a statement's pattern.
struct OperandHint {
    ColumnSpan InLabel;  // where it stands in Signature::Label
    QString Range;       // what it may be: "0 bis 15"
};

// The operand pattern of the statement at the cursor while its operands are typed.
struct Signature {
    QString Label;  // "MOVI Rd, imm"
    QString Explanation;
    std::vector<OperandHint> Operands;
    int Active = 0;  // the operand the cursor is in
};

// For a cursor in the operand field of a known mnemonic or directive that takes operands;
// nothing elsewhere. The operand is counted by the commas and parentheses before the cursor.
std::optional<Signature> SignatureAt(const QString& lineText, qsizetype column);

}  // namespace q5
