// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/TerminalBlocks.h"

namespace TerminalBlocks {

qsizetype BlockEnd(const QString& line, qsizetype start)
{
    if (line.size() - start <= MaxLength) return line.size();
    // The rest is longer than MaxLength here, so line[end] exists. Stopping at start + 1 keeps
    // every block non-empty, so loops over blocks advance.
    qsizetype end = start + MaxLength;
    while (end > start + 1 && (line[end].isLowSurrogate() || line[end].isMark())) --end;
    return end;
}

int BlockCount(const QString& line)
{
    int count = 1;  // an empty line has its block too
    // 600 plain characters: start takes 256 and 512, then 600 ends the loop with count 3.
    for (qsizetype start = BlockEnd(line, 0); start < line.size(); start = BlockEnd(line, start)) ++count;
    return count;
}

}  // namespace TerminalBlocks
