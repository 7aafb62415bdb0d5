// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <optional>

namespace q5 {
struct Machine;
class SymbolTable;
}  // namespace q5

// The expressions of breakpoint conditions and of evaluate: an operand, or two compared by
// ==, !=, <, <=, > or >=. An operand is a register (R0 to R15, PC, IR, EPC, SP, Carry), a
// memory word [ADDRESS] (read without translation or device action), a number as the
// options dialog reads it ($1F, 0x1F, 31), or a label. Values are 16-bit words, compared
// unsigned; a comparison is 1 when it holds, else 0.
struct DapValue {
    std::optional<q5::Word> Value;
    QString Error;  // why there is no value
};

DapValue EvaluateExpression(const QString& text, const q5::Machine& machine, const q5::SymbolTable& symbols);
