// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/CellNumber.h"

#include "numbers/IntegerText.h"

namespace q5 {

namespace {

bool StartsWithZeroX(const QString& text, qsizetype from)
{
    return text.size() >= from + 2 && text[from] == u'0' && (text[from + 1] == u'x' || text[from + 1] == u'X');
}

}  // namespace

std::optional<std::int32_t> ReadCellNumber(const QString& text)
{
    QString number;
    qsizetype from = 0;
    if (StartsWithZeroX(text, 0)) {
        number = QStringLiteral("$");
        from = 2;
    }
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] != u' ') number += text[i];
    // The shared reader also takes "0x" after a sign or once the blanks are gone; a cell
    // knows that prefix only as its first two characters, which are "$" by now.
    const qsizetype afterSign = !number.isEmpty() && (number[0] == u'-' || number[0] == u'+') ? 1 : 0;
    if (StartsWithZeroX(number, afterSign)) return std::nullopt;
    return ReadInteger(number);
}

std::optional<Word> CommittedWord(const QString& text, Word current)
{
    if (text.isEmpty()) return current;
    const std::optional<std::int32_t> value = ReadCellNumber(text);
    if (!value) return std::nullopt;
    return static_cast<Word>(static_cast<std::uint32_t>(*value) & 0xFFFFu);
}

}  // namespace q5
