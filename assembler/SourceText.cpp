// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceText.h"

#include "assembler/Utf8.h"

#include <algorithm>

namespace q5 {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined there and
// keep their own value. From 0xA0 on it agrees with Latin-1.
constexpr char16_t Windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80 takes entry 0 and gives 0x20AC, the euro sign; 0xE9 lies above the table and stays 0x00E9.
char16_t Windows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte);
}

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Enough of the start to tell UTF-16 from a source that merely holds a NUL byte.
constexpr qsizetype Utf16Sample = 4096;

}  // namespace

const QString Utf16SourceNotice = QStringLiteral(
    "Die Datei ist offenbar UTF-16 (unter Windows \u201EUnicode\u201C) und wird Byte f\u00FCr Byte als "
    "Windows-1252 gelesen; bitte als UTF-8 speichern (Speichern unter, Codierung UTF-8).");

bool LooksLikeUtf16(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return true;
    const qsizetype sample = std::min(bytes.size(), Utf16Sample) & ~qsizetype{1};
    if (sample < 4) return false;
    bool evenNul = true;
    bool oddNul = true;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenNul = evenNul && bytes[i] == 0;
        oddNul = oddNul && bytes[i + 1] == 0;
    }
    return evenNul != oddNul;
}

DecodedSource DecodeSource(const QByteArray& bytes)
{
    DecodedSource source;
    const bool marked = bytes.startsWith(ByteOrderMark);
    source.Text = DecodeUtf8(marked ? bytes.sliced(ByteOrderMark.size()) : bytes, Windows1252, &source.Windows1252);
    source.Utf16 = LooksLikeUtf16(bytes);
    return source;
}

QStringList SplitEditorLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break, but LF CR as two, with an empty line between.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // "a\n" gives just "a", since start has reached the size.
    if (start < size || lines.isEmpty()) lines.append(text.mid(start));
    return lines;
}

}  // namespace q5
