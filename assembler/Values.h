// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/SymbolTable.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace q5 {

// A value operand as read: a number, or the value of a visible symbol.
struct ParsedValue {
    std::int32_t Value = 0;
    bool IsLabel = false;  // the symbol's flag; false for numbers
    bool Valid = false;
};

// The 0X form's prefix, tested by its two units: the assembler asks it of every value.
inline bool HasHexPrefix(QStringView token) { return token.size() > 1 && token[0] == u'0' && token[1] == u'X'; }

// $ hexadecimal, 0X hexadecimal, integer literals in any notation, then symbols.
ParsedValue ParseValue(const QString& token, const SymbolTable& symbols, const LocalBlockState& blocks);

// An integer literal: optional sign, optional base prefix (X, 0X or $ for 16, % for 2,
// & for 8), digits. Decimal magnitudes up to 2^63 - 1 (2^63 negative), other bases up to
// 2^64 - 1; the low 32 bits form the value.
std::optional<std::int32_t> ParseIntegerLiteral(QStringView token);

// The low 16 bits as four upper-case hexadecimal digits; -1 gives FFFF.
QString Hex4(std::int64_t value);

}  // namespace q5
