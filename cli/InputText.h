// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The --input TEXT as the codes of the terminal's keys.
struct InputCodes {
    std::vector<std::uint8_t> Codes;
    std::string Error;  // not empty: a character no key can type, named
};

// Reads TEXT as UTF-8. A byte that is not part of a valid sequence is its own code, so a
// Latin-1 argument works; a character above U+00FF has no key and is an error.
InputCodes ReadInputCodes(const std::string& text);
