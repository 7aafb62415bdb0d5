// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <deque>

namespace q5 {

// The terminal's text as the window shows it: the newest lines and the index of the line
// that machine output goes to. The window renders it; only the operations of Terminal.h
// change it.
struct TerminalText {
    std::deque<QString> Lines;      // oldest first; older ones may have been dropped
    int TerminalLine = 0;           // index into Lines; may point one past the last line
    std::int64_t Characters = 0;    // in Lines, against TerminalMaxCharacters
    std::int64_t DroppedLines = 0;  // dropped from the front since the terminal was last cleared
};

// A program printing in an endless loop would otherwise take all memory. The terminal is a
// scrollback: past either bound the oldest lines are dropped, so the newest output stays.
// A line that reaches TerminalMaxLineLength goes on in a new line, so one endless line is
// dropped in pieces too; a line of .PRSTR's longest string still fits whole.
constexpr int TerminalMaxLines = 10000;
constexpr std::int64_t TerminalMaxCharacters = std::int64_t{1} << 20;
constexpr qsizetype TerminalMaxLineLength = 0x10000;

}  // namespace q5
