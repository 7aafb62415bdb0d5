// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Values.h"

namespace q5 {

namespace {

// Turns operand tokens into numbers and numbers into listing digits. ParseValue tries the numeric
// forms first and asks the symbol table only when the token is no number; tokens with a leading $
// or a hex prefix never get that far. Digits must already be upper case, since lower-case letters
// are rejected here.
int DigitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    // Larger than any base in use, so the callers' range checks reject the character.
    return 99;
}

// The $ form: one to four hexadecimal digits after the $, nothing else.
std::optional<std::int32_t> ParseDollarHex(QStringView token)
{
    // Four digits at most keep the value within 0 to 65535.
    if (token.size() < 2 || token.size() > 5) return std::nullopt;
    std::int32_t value = 0;
    for (qsizetype i = 1; i < token.size(); ++i) {
        const int digit = DigitOf(token[i]);
        if (digit > 15) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseIntegerLiteral(QStringView token)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < token.size() && (token[pos] == u'-' || token[pos] == u'+')) {
        negative = token[pos] == u'-';
        ++pos;
    }
    int base = 10;
    // A bare X is a prefix too: XA reads as 10 and never reaches the symbols, while XYZ fails at Y
    // and is looked up as a name.
    if (pos < token.size() && (token[pos] == u'X' || token[pos] == u'$')) {
        base = 16;
        ++pos;
    } else if (pos + 1 < token.size() && token[pos] == u'0' && token[pos + 1] == u'X') {
        base = 16;
        pos += 2;
    } else if (pos < token.size() && token[pos] == u'%') {
        base = 2;
        ++pos;
    } else if (pos < token.size() && token[pos] == u'&') {
        base = 8;
        ++pos;
    }
    if (pos >= token.size()) return std::nullopt;  // a sign or prefix needs a digit

    std::uint64_t magnitude = 0;
    for (; pos < token.size(); ++pos) {
        const int digit = DigitOf(token[pos]);
        if (digit >= base) return std::nullopt;
        // Tested before multiplying, because an unsigned overflow would wrap unnoticed.
        if (magnitude > (UINT64_MAX - digit) / base) return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    // Decimal numbers must fit a signed 64-bit integer; the other bases may use all 64 bits.
    if (base == 10 && magnitude > (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull)) return std::nullopt;
    const std::uint64_t bits = negative ? 0 - magnitude : magnitude;
    // Only the low 32 bits survive: 4294967297 becomes 1, and -1 stays -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

ParsedValue ParseValue(const QString& token, const SymbolTable& symbols, const LocalBlockState& blocks)
{
    ParsedValue result;
    std::optional<std::int32_t> number;
    if (token.startsWith(u'$')) {
        number = ParseDollarHex(token);
        if (!number) return result;  // a failed $ form is never a symbol
    } else if (HasHexPrefix(token)) {
        // Swapping the two-character prefix for $ applies the same limit of one to four digits.
        number = ParseDollarHex(QString(u'$') + token.mid(2));
        if (!number) return result;
    } else {
        number = ParseIntegerLiteral(token);
    }
    if (number) {
        result.Value = *number;
        result.Valid = true;
        return result;
    }
    // The answer depends on the block state passed in, so an @ name can resolve differently from
    // line to line.
    const int found = symbols.Find(token, blocks);
    if (found == SymbolTable::NotFound) return result;
    result.Value = symbols[found].Value;
    result.IsLabel = symbols[found].IsLabel;
    result.Valid = true;
    return result;
}

QString Hex4(std::int64_t value)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    // Keeps the low 16 bits, so -2 prints as FFFE.
    const auto bits = static_cast<std::uint16_t>(value);
    const char16_t text[4] = {digits[bits >> 12], digits[(bits >> 8) & 15], digits[(bits >> 4) & 15],
                              digits[bits & 15]};
    return QString(reinterpret_cast<const QChar*>(text), 4);
}

}  // namespace q5
