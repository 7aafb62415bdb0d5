// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/InputText.h"

#include "assembler/Utf8.h"
#include "emulator/TerminalKeys.h"

#include <cstdio>

using namespace q5;

namespace {

std::string NoKeyError(const QString& character, char32_t code)
{
    // Eight hex digits, the most a 32-bit value can need, take 11 bytes with the prefix and the
    // terminator.
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
    return std::string("character ") + number + " '" + character.toStdString() +
        "' in --input has no key on the terminal";
}

}  // namespace

InputCodes ReadInputCodes(const std::string& text)
{
    // A stray byte stands for itself, as in Latin-1, which is already its key code.
    const QString characters =
        DecodeUtf8(QByteArray::fromStdString(text), [](unsigned char byte) { return char16_t{byte}; });
    InputCodes result;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        char32_t code = characters[i].unicode();
        qsizetype units = 1;
        // A surrogate pair is joined so that an error names the whole character: D83D DE00 becomes
        // U+1F600. An unpaired half goes on to KeyCodeOf as it is.
        if (QChar::isHighSurrogate(code) && i + 1 < characters.size() && characters[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(characters[i], characters[i + 1]);
            units = 2;
        }
        const std::optional<std::uint8_t> key = KeyCodeOf(code);
        if (!key) {
            // Codes still holds the keys read before this character, so a caller has to look at
            // Error before using them.
            result.Error = NoKeyError(characters.mid(i, units), code);
            return result;
        }
        result.Codes.push_back(*key);
    }
    return result;
}
