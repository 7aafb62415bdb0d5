// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace q5 {

// Source files as the editor and q5 both read them.

struct DecodedSource {
    QString Text;
    bool Windows1252 = false;  // some byte was read as Windows-1252: the text is no longer the file's bytes
    bool Utf16 = false;        // see LooksLikeUtf16; read all the same, byte for byte
};

// What both tools say about a source that LooksLikeUtf16, after its name.
extern const QString Utf16SourceNotice;

// Windows editors save "Unicode" as UTF-16: a byte order mark FF FE or FE FF, or, without
// one, a NUL in every second byte. Read as UTF-8 and Windows-1252 every line of it is wrong,
// so the user must hear why.
bool LooksLikeUtf16(const QByteArray& bytes);

// Valid UTF-8 is read as UTF-8, every other byte as its Windows-1252 character (the five
// bytes that code leaves undefined as the C1 controls of the same value), so no byte is
// lost. A UTF-8 byte order mark at the very start is dropped, so that it never becomes
// part of the first label.
DecodedSource DecodeSource(const QByteArray& bytes);

// Splits text into lines as the editor shows them: LF, CR LF and CR end a line, a break at
// the very end starts no further line, and an empty text is one empty line.
QStringList SplitEditorLines(const QString& text);

}  // namespace q5
