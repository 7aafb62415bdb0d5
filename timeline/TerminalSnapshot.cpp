// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TerminalSnapshot.h"

#include <algorithm>
#include <cstring>

namespace q5 {

namespace {

// Packs the terminal's lines into compressed blocks and unpacks them again. Capture numbers lines
// with the dropped ones included, so a block keeps its number while the text scrolls and can be
// looked up in the previous snapshot; a number outside that snapshot gives null and the block is
// built anew. Restore needs no numbers, as the blocks lie in line order. Packed and Unpack must
// agree on the layout.
const TerminalSnapshot::Block* BlockNumbered(const TerminalSnapshot& snapshot, std::int64_t number)
{
    const std::int64_t index = number - snapshot.FirstBlock;
    if (index < 0 || index >= static_cast<std::int64_t>(snapshot.Blocks.size())) return nullptr;
    return snapshot.Blocks[static_cast<std::size_t>(index)].get();
}

// The length in front lets a line hold any character and keeps empty lines: "AB" and an empty line
// take 4 + 4 + 4 = 12 bytes.
QByteArray Packed(std::deque<QString>::const_iterator begin, std::deque<QString>::const_iterator end)
{
    QByteArray packed;
    for (auto line = begin; line != end; ++line) {
        const auto length = static_cast<std::uint32_t>(line->size());
        packed.append(reinterpret_cast<const char*>(&length), sizeof(length));
        packed.append(reinterpret_cast<const char*>(line->constData()), line->size() * qsizetype{sizeof(QChar)});
    }
    return packed;
}

// Appends to lines, so that successive blocks join into one text.
void Unpack(const QByteArray& packed, std::deque<QString>& lines)
{
    const char* at = packed.constData();
    const char* end = at + packed.size();
    while (at < end) {
        std::uint32_t length = 0;
        // Copied out because a length may lie unaligned: after a line of three units the next one
        // starts at byte 10.
        std::memcpy(&length, at, sizeof(length));
        at += sizeof(length);
        // The string copies its units, so packed may be a temporary.
        lines.emplace_back(reinterpret_cast<const QChar*>(at), static_cast<qsizetype>(length));
        at += std::size_t{length} * sizeof(QChar);
    }
}

// Level 1: the fastest; lines of a print loop still shrink to about a third.
constexpr int CompressionLevel = 1;

}  // namespace

TerminalSnapshot CaptureTerminal(const TerminalText& terminal, const TerminalSnapshot* previous)
{
    TerminalSnapshot snapshot;
    snapshot.TerminalLine = terminal.TerminalLine;
    snapshot.Characters = terminal.Characters;
    snapshot.DroppedLines = terminal.DroppedLines;
    const std::int64_t first = terminal.DroppedLines;
    const std::int64_t end = first + static_cast<std::int64_t>(terminal.Lines.size());
    // With 300 lines dropped and 1000 held, the lines are 300 to 1299 and the blocks 1 to 5: block
    // 1 holds only 212 lines, block 5 only 20.
    snapshot.FirstBlock = first / TerminalSnapshot::BlockLines;
    for (std::int64_t number = snapshot.FirstBlock; number * TerminalSnapshot::BlockLines < end; ++number) {
        const std::int64_t from = std::max(first, number * TerminalSnapshot::BlockLines) - first;
        const std::int64_t to = std::min(end, (number + 1) * TerminalSnapshot::BlockLines) - first;
        const auto begin = terminal.Lines.begin() + from;
        const auto stop = terminal.Lines.begin() + to;
        QByteArray packed = Packed(begin, stop);
        const auto count = static_cast<std::uint32_t>(to - from);
        const TerminalSnapshot::Block* kept = previous != nullptr ? BlockNumbered(*previous, number) : nullptr;
        // An equal number is not enough, since numbering restarts after a clear, so the text is
        // compared as well. Count and size are tested first to spare unpacking a block that cannot
        // match.
        if (kept != nullptr && kept->LineCount == count && kept->PackedBytes == packed.size() &&
            qUncompress(kept->Compressed) == packed) {
            snapshot.Blocks.push_back(previous->Blocks[static_cast<std::size_t>(number - previous->FirstBlock)]);
            continue;
        }
        snapshot.Blocks.push_back(std::make_shared<const TerminalSnapshot::Block>(
            TerminalSnapshot::Block{qCompress(packed, CompressionLevel), count, packed.size()}));
    }
    return snapshot;
}

TerminalText RestoreTerminal(const TerminalSnapshot& snapshot)
{
    TerminalText terminal;
    for (const auto& block : snapshot.Blocks) Unpack(qUncompress(block->Compressed), terminal.Lines);
    terminal.TerminalLine = snapshot.TerminalLine;
    terminal.Characters = snapshot.Characters;
    terminal.DroppedLines = snapshot.DroppedLines;
    return terminal;
}

// Counts the capacity held, not just the bytes used; Timeline::Bytes adds a shared block once.
std::size_t BlockBytes(const TerminalSnapshot::Block& block)
{
    return sizeof(block) + static_cast<std::size_t>(block.Compressed.capacity());
}

}  // namespace q5
