#include "isa/UpperCase.h"

namespace q5 {

void UpperCaseCodeUnits(QString& text, qsizetype count)
{
    QChar* data = text.data();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x80)  // most source text is ASCII: skip the Unicode tables for it
            data[i] = (c >= 'a' && c <= 'z') ? QChar(char16_t(c - 32)) : data[i];
        else
            data[i] = data[i].toUpper();
    }
}

}  // namespace q5
