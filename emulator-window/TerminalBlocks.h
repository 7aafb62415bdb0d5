// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the terminal memo cuts a terminal line into display blocks. The document lays out a
// block whole at every change, so a line that a program extends character by character
// would cost more with every character; blocks of bounded length keep that cost bounded.
// A block never ends between the halves of a surrogate pair or before a combining mark,
// so every character looks as it would in one block.
namespace TerminalBlocks {

// Short enough that laying out the block at the end of the output costs little at every
// turn of the event loop, long enough that ordinary lines stay one block.
constexpr qsizetype MaxLength = 256;

// Where the block that starts at `start` of `line` ends. Depends only on the characters up
// to start + MaxLength, so a block before the changed end of a line keeps its extent.
qsizetype BlockEnd(const QString& line, qsizetype start);

// Whether the block from `start` on lies wholly in the first `kept` characters of the line
// and so reads the same after a change behind them.
inline bool BlockIsKept(qsizetype start, qsizetype kept) { return start + MaxLength < kept; }

int BlockCount(const QString& line);

}  // namespace TerminalBlocks
