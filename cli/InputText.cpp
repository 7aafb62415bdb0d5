#include "cli/InputText.h"

#include <cstdio>

namespace {

constexpr char32_t LastKeyCode = 0xFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text[i], or 0: overlong forms, encoded
// surrogates and values above U+10FFFF are not well-formed.
std::size_t SequenceLength(const std::string& text, std::size_t i, char32_t& character)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (i + length > text.size() || byte(1) < low || byte(1) > high) return 0;
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(byte(k))) return 0;
        value = (value << 6) | (byte(k) & 0x3F);
    }
    character = value;
    return length;
}

std::string NoKeyError(const std::string& sequence, char32_t character)
{
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character));
    return std::string("character ") + number + " '" + sequence + "' in --input has no key on the terminal";
}

}  // namespace

InputCodes ReadInputCodes(const std::string& text)
{
    InputCodes result;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const std::size_t length = SequenceLength(text, i, character);
        if (length == 0) {
            result.Codes.push_back(static_cast<std::uint8_t>(text[i]));
            ++i;
            continue;
        }
        if (character > LastKeyCode) {
            result.Error = NoKeyError(text.substr(i, length), character);
            return result;
        }
        result.Codes.push_back(static_cast<std::uint8_t>(character));
        i += length;
    }
    return result;
}
