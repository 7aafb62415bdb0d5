// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/TerminalText.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace q5 {

// The terminal's lines in blocks by their number since the last clear, shared with the
// previous snapshot's block of the same number while equal: a program that prints adds
// to the last block and drops from the first, and the scrollback of up to 10000 lines in
// between costs a snapshot nothing. A program that prints more than the scrollback between
// two snapshots changes every block; packed and compressed, a block of short lines takes
// a few bytes a line instead of a string of its own (about 70 bytes).
struct TerminalSnapshot {
    static constexpr std::int64_t BlockLines = 256;
    // Each line its length in UTF-16 units (four bytes) and its units, compressed.
    struct Block {
        QByteArray Compressed;
        std::uint32_t LineCount = 0;
        qsizetype PackedBytes = 0;
    };

    std::int64_t FirstBlock = 0;  // the number of Blocks[0], lines counted with the dropped ones
    std::vector<std::shared_ptr<const Block>> Blocks;
    int TerminalLine = 0;
    std::int64_t Characters = 0;
    std::int64_t DroppedLines = 0;
};

TerminalSnapshot CaptureTerminal(const TerminalText& terminal, const TerminalSnapshot* previous);
TerminalText RestoreTerminal(const TerminalSnapshot& snapshot);
std::size_t BlockBytes(const TerminalSnapshot::Block& block);

}  // namespace q5
