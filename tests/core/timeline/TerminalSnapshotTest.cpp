// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TerminalSnapshot.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

TerminalText Terminal(std::int64_t dropped, int lines)
{
    TerminalText terminal;
    terminal.DroppedLines = dropped;
    for (int i = 0; i < lines; ++i) terminal.Lines.push_back(QString::number(dropped + i));
    terminal.TerminalLine = lines - 1;
    terminal.Characters = 7;
    return terminal;
}

void ExpectSame(const TerminalText& a, const TerminalText& b)
{
    EXPECT_EQ(a.Lines, b.Lines);
    EXPECT_EQ(a.TerminalLine, b.TerminalLine);
    EXPECT_EQ(a.Characters, b.Characters);
    EXPECT_EQ(a.DroppedLines, b.DroppedLines);
}

// Block edges fall on line numbers counted with the dropped lines: a terminal that dropped
// and printed since the last snapshot shares every whole block in between, and both come
// back line for line.
TEST(TerminalSnapshot, SharesTheUnchangedBlocksAcrossDropsAndAppends)
{
    const TerminalText before = Terminal(100, 2000);
    const TerminalSnapshot first = CaptureTerminal(before, nullptr);

    TerminalText after = before;
    for (int i = 0; i < 300; ++i) after.Lines.pop_front();
    after.DroppedLines += 300;
    after.Lines.back() += QStringLiteral("x");
    after.Lines.push_back(QStringLiteral("new"));
    const TerminalSnapshot second = CaptureTerminal(after, &first);

    ExpectSame(RestoreTerminal(first), before);
    ExpectSame(RestoreTerminal(second), after);
    std::size_t shared = 0;
    for (const auto& block : second.Blocks)
        for (const auto& old : first.Blocks) shared += block == old ? 1 : 0;
    // Lines 400..2099: blocks 2..7 whole in both (512..2047); block 1 lost its front, block 8 its end.
    EXPECT_EQ(shared, 6u);

    const TerminalText cleared;
    ExpectSame(RestoreTerminal(CaptureTerminal(cleared, &second)), cleared);
}

}  // namespace
