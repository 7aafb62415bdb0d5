// SPDX-License-Identifier: GPL-3.0-or-later
#include "isa/UpperCase.h"

namespace q5 {

namespace {

bool StaysAsItIs(char16_t c) { return c < 0x80 && !(c >= 'a' && c <= 'z'); }

}  // namespace

void UpperCaseCodeUnits(QString& text, qsizetype count)
{
    // Most lines are in upper case already. Writing would copy a string shared with the
    // editor's, so the units that stay are passed over first, and such a line is not copied.
    const QChar* units = text.constData();
    qsizetype i = 0;
    while (i < count && StaysAsItIs(units[i].unicode())) ++i;
    if (i == count) return;
    QChar* data = text.data();
    for (; i < count; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x80)  // most source text is ASCII: skip the Unicode tables for it
            data[i] = (c >= 'a' && c <= 'z') ? QChar(char16_t(c - 32)) : data[i];
        else
            data[i] = data[i].toUpper();
    }
}

}  // namespace q5
