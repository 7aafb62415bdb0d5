// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TerminalSnapshot.h"

#include <algorithm>

namespace q5 {

namespace {

const TerminalSnapshot::Block* BlockNumbered(const TerminalSnapshot& snapshot, std::int64_t number)
{
    const std::int64_t index = number - snapshot.FirstBlock;
    if (index < 0 || index >= static_cast<std::int64_t>(snapshot.Blocks.size())) return nullptr;
    return snapshot.Blocks[static_cast<std::size_t>(index)].get();
}

}  // namespace

TerminalSnapshot CaptureTerminal(const TerminalText& terminal, const TerminalSnapshot* previous)
{
    TerminalSnapshot snapshot;
    snapshot.TerminalLine = terminal.TerminalLine;
    snapshot.Characters = terminal.Characters;
    snapshot.DroppedLines = terminal.DroppedLines;
    const std::int64_t first = terminal.DroppedLines;
    const std::int64_t end = first + static_cast<std::int64_t>(terminal.Lines.size());
    snapshot.FirstBlock = first / TerminalSnapshot::BlockLines;
    for (std::int64_t number = snapshot.FirstBlock; number * TerminalSnapshot::BlockLines < end; ++number) {
        const std::int64_t from = std::max(first, number * TerminalSnapshot::BlockLines) - first;
        const std::int64_t to = std::min(end, (number + 1) * TerminalSnapshot::BlockLines) - first;
        const auto begin = terminal.Lines.begin() + from;
        const auto stop = terminal.Lines.begin() + to;
        const TerminalSnapshot::Block* kept = previous != nullptr ? BlockNumbered(*previous, number) : nullptr;
        if (kept != nullptr && std::equal(kept->begin(), kept->end(), begin, stop)) {
            snapshot.Blocks.push_back(previous->Blocks[static_cast<std::size_t>(number - previous->FirstBlock)]);
            continue;
        }
        snapshot.Blocks.push_back(std::make_shared<const TerminalSnapshot::Block>(begin, stop));
    }
    return snapshot;
}

TerminalText RestoreTerminal(const TerminalSnapshot& snapshot)
{
    TerminalText terminal;
    for (const auto& block : snapshot.Blocks) terminal.Lines.insert(terminal.Lines.end(), block->begin(), block->end());
    terminal.TerminalLine = snapshot.TerminalLine;
    terminal.Characters = snapshot.Characters;
    terminal.DroppedLines = snapshot.DroppedLines;
    return terminal;
}

std::size_t BlockBytes(const TerminalSnapshot::Block& block)
{
    std::size_t bytes = block.size() * sizeof(QString);
    for (const QString& line : block) bytes += static_cast<std::size_t>(line.size()) * sizeof(QChar);
    return bytes;
}

}  // namespace q5
