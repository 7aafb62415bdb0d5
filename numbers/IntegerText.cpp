// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/IntegerText.h"

namespace q5 {

namespace {

// Converts text to a signed 32-bit value in one pass from left to right: blanks, sign, base
// prefix, digits, all advancing one position. The digit helper knows no base, so the reader
// compares its result with the base. Failures return no value.
int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'z') return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    // Above every base used here, so the reader's digit check also rejects trailing blanks and a
    // second sign.
    return 99;
}

}  // namespace

std::optional<std::int32_t> ReadInteger(const QString& text)
{
    qsizetype pos = 0;
    const qsizetype length = text.size();
    while (pos < length && (text[pos] == u' ' || text[pos] == u'\t')) ++pos;

    bool negative = false;
    if (pos < length && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    int base = 10;
    if (pos < length && text[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < length && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    } else if (pos < length && (text[pos] == u'x' || text[pos] == u'X')) {
        base = 16;
        ++pos;
    } else if (pos < length && text[pos] == u'%') {
        base = 2;
        ++pos;
    } else if (pos < length && text[pos] == u'&') {
        base = 8;
        ++pos;
    }

    // A sign or prefix without digits, such as "-" or "0x", ends here, as does empty text.
    if (pos >= length) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (; pos < length; ++pos) {
        const int digit = DigitValue(text[pos]);
        if (digit >= base) return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the 64-bit product cannot wrap however long the text is.
        if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    }

    if (base == 10) {
        const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
        if (magnitude > limit) return std::nullopt;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // Negated as unsigned to avoid signed overflow: "-2147483648" keeps the bits 0x80000000,
    // "-$FFFFFFFF" gives 1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

QString InvalidIntegerMessage(const QString& text)
{
    return QStringLiteral("\"%1\" ist kein gültiger Integerwert").arg(text);
}

}  // namespace q5
