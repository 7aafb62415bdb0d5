#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The terminal's text as the window shows it: a list of lines and the index of the line
// that machine output goes to. The window renders it; only the operations of Terminal.h
// change it.
struct TerminalText {
    std::vector<QString> Lines;
    int TerminalLine = 0;  // may point one past the last line until the next append
    std::int64_t Size = 0; // characters plus TerminalLineCost per line, against TerminalCapacity
};

// A program printing in an endless loop would otherwise take all memory: once the text
// holds this much, further output is dropped until the terminal is cleared. A line costs
// as much as the characters its own bookkeeping takes, so about 32 MiB in all.
constexpr std::int64_t TerminalCapacity = std::int64_t{1} << 24;
constexpr std::int64_t TerminalLineCost = 16;
