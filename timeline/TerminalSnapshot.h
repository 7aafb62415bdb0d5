// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/TerminalText.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace q5 {

// The terminal's lines in blocks by their number since the last clear, shared with the
// previous snapshot's block of the same number while equal: a program that prints adds
// to the last block and drops from the first, and the scrollback of up to 10000 lines in
// between costs a snapshot nothing.
struct TerminalSnapshot {
    static constexpr std::int64_t BlockLines = 256;
    using Block = std::vector<QString>;

    std::int64_t FirstBlock = 0;  // the number of Blocks[0], lines counted with the dropped ones
    std::vector<std::shared_ptr<const Block>> Blocks;
    int TerminalLine = 0;
    std::int64_t Characters = 0;
    std::int64_t DroppedLines = 0;
};

TerminalSnapshot CaptureTerminal(const TerminalText& terminal, const TerminalSnapshot* previous);
TerminalText RestoreTerminal(const TerminalSnapshot& snapshot);
// A block's lines and texts; texts shared with the machine's are counted too.
std::size_t BlockBytes(const TerminalSnapshot::Block& block);

}  // namespace q5
