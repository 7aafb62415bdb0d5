// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/FileNames.h"

#include "assembler/Utf8.h"

#include <filesystem>
#include <string>

namespace q5 {

namespace {

// Converts file names between raw bytes and QString without loss and compares files through those
// bytes. Decoding maps a byte that is not UTF-8 to 0xDC00 plus the byte, so 0xE4 becomes U+DCE4;
// encoding subtracts the same base again.
constexpr char16_t EscapedBytes = 0xDC00;  // + the byte, for bytes 0x80..0xFF

char16_t EscapeByte(unsigned char byte) { return char16_t(EscapedBytes + byte); }

bool IsEscapedByte(char16_t unit) { return unit >= EscapedBytes + 0x80 && unit <= EscapedBytes + 0xFF; }

// Goes through EncodeFileName, so the path has the very bytes the file is opened with.
std::filesystem::path SystemPath(const QString& name)
{
    const QByteArray bytes = EncodeFileName(name);
    return std::filesystem::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) { return DecodeUtf8(bytes, EscapeByte); }

QByteArray EncodeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    const char16_t* units = reinterpret_cast<const char16_t*>(name.utf16());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A lone low surrogate ends the run before it; one that completes a pair is text.
        const bool paired = i > 0 && QChar::isHighSurrogate(units[i - 1]);
        if (!IsEscapedByte(units[i]) || paired) continue;
        // The ordinary text since the last escaped unit is converted in one piece, then the single
        // raw byte follows.
        bytes += QStringView(units + runStart, i - runStart).toUtf8();
        bytes += char(units[i] - EscapedBytes);
        runStart = i + 1;
    }
    bytes += QStringView(units + runStart, name.size() - runStart).toUtf8();
    return bytes;
}

bool IsSameFile(const QString& first, const QString& second)
{
    // With an error code the call does not throw; a file that does not exist makes the answer
    // false.
    std::error_code error;
    return std::filesystem::equivalent(SystemPath(first), SystemPath(second), error) && !error;
}

}  // namespace q5
