// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Utf8.h"

namespace q5 {

namespace {

// Length of the valid UTF-8 sequence at bytes[i] with its code point, or 0 when the byte
// there starts none.
int SequenceLength(const unsigned char* bytes, qsizetype size, qsizetype i, char32_t& codePoint)
{
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (size - i < length) return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = bytes[i + k];
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (next < lo || next > hi) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

}  // namespace

QString DecodeUtf8(const QByteArray& bytes, char16_t (*invalidByte)(unsigned char byte), bool* anyInvalid)
{
    // No byte yields more than one code unit (four-byte sequences yield two), so the text
    // never outgrows the bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    bool invalid = false;
    for (qsizetype i = 0; i < size;) {
        if (data[i] < 0x80) {
            *out++ = data[i++];
            continue;
        }
        char32_t codePoint = 0;
        const int length = SequenceLength(data, size, i, codePoint);
        if (length == 0) {
            // Only this byte is given up: the next one may start a valid sequence.
            *out++ = invalidByte(data[i++]);
            invalid = true;
            continue;
        }
        if (codePoint >= 0x10000) {
            *out++ = QChar::highSurrogate(codePoint);
            *out++ = QChar::lowSurrogate(codePoint);
        } else {
            *out++ = static_cast<char16_t>(codePoint);
        }
        i += length;
    }
    text.truncate(out - begin);
    if (anyInvalid) *anyInvalid = invalid;
    return text;
}

}  // namespace q5
