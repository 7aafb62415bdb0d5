// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/Terminal.h"

#include <functional>
#include <string>

using namespace q5;

namespace {

using TerminalTest = MachineTest;

// Writes a sequence of values to the terminal port.
void Write(Machine& machine, std::initializer_list<Word> values)
{
    for (const Word value : values) TerminalPortWrite(machine, value);
}

TEST_F(TerminalTest, HandshakePrintsOnlyAMatchingStrobeAndPrint)
{
    const struct {
        std::vector<Word> writes;
        std::vector<std::string> lines;
    } cases[] = {
        {{0x0241, 0x0341}, {"A"}},
        {{0xFE41, 0x0741}, {"A"}},          // bits 15 to 10 are ignored
        {{0x0341}, {}},                     // no strobe
        {{0x0241, 0x0342}, {}},             // another character
        {{0x0241, 0x0341, 0x0341}, {"A"}},  // one print per strobe
        {{0x0241, 0x0242, 0x0341}, {}},     // the latest strobe counts
        {{0x0241, 0x0341, 0x020D, 0x030D, 0x0242, 0x0342}, {"A", "B"}},
        {{0x0241, 0x0341, 0x020A, 0x030A}, {"A", ""}},
        {{0x0241, 0x0341, 0x0208, 0x0308, 0x0208, 0x0308}, {""}},  // backspace stops at the line start
        {{0x02E9, 0x03E9}, {"\xC3\xA9"}},                          // 0xE9 shows as U+00E9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.writes));
        TerminalClear(machine);
        for (const Word value : c.writes) TerminalPortWrite(machine, value);
        EXPECT_EQ(TerminalLines(), c.lines);
    }
}

TEST_F(TerminalTest, ClearByPortEmptiesAndDisarms)
{
    Write(machine, {0x0241, 0x0341, 0x0242, 0x0000, 0x0342});
    EXPECT_TRUE(machine.Terminal.Lines.empty());
    EXPECT_EQ(machine.Terminal.TerminalLine, 0);
    Write(machine, {0x0243, 0x0343});
    EXPECT_EQ(TerminalLines(), std::vector<std::string>{"C"});
}

TEST_F(TerminalTest, NewLinesAddAtTheEndAndAppendFillsUpToTheCurrentLine)
{
    TerminalNewLine(machine);
    TerminalNewLine(machine);
    TerminalAppend(machine, QStringLiteral("x"));
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"", "", "x"}));
    TerminalBackspace(machine);
    TerminalBackspace(machine);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"", "", ""}));
}

// Prints "0", "1", ... each followed by a line break.
void PrintNumberedLines(Machine& machine, int count)
{
    for (int i = 0; i < count; ++i) {
        TerminalAppend(machine, QString::number(i));
        TerminalNewLine(machine);
    }
}

TEST_F(TerminalTest, ScrollbackKeepsTheNewestLinesAndCountsTheDroppedOnes)
{
    PrintNumberedLines(machine, TerminalMaxLines + 5);
    // The empty output line after the last break counts too.
    ASSERT_EQ(machine.Terminal.Lines.size(), std::size_t{TerminalMaxLines});
    EXPECT_EQ(machine.Terminal.DroppedLines, 6);
    EXPECT_EQ(machine.Terminal.Lines.front(), QStringLiteral("6"));
    EXPECT_EQ(machine.Terminal.Lines[TerminalMaxLines - 2], QString::number(TerminalMaxLines + 4));
    EXPECT_EQ(machine.Terminal.TerminalLine, TerminalMaxLines - 1);

    // Output still goes to the output line, and only there.
    TerminalAppend(machine, QStringLiteral("ab"));
    TerminalBackspace(machine);
    EXPECT_EQ(machine.Terminal.Lines.back(), QStringLiteral("a"));
    EXPECT_EQ(CompletedTerminalLines(machine.Terminal), TerminalMaxLines - 1);

    TerminalClear(machine);
    EXPECT_EQ(machine.Terminal.DroppedLines, 0);
    PrintNumberedLines(machine, 2);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"0", "1", ""}));
}

TEST_F(TerminalTest, ScrollbackBoundsTheCharactersToo)
{
    // Sixteen such lines fit: the first three of nineteen go.
    const qsizetype lineLength = TerminalMaxLineLength - 1;
    ASSERT_EQ(TerminalMaxCharacters / lineLength, 16);
    for (int i = 0; i < 19; ++i) {
        TerminalAppend(machine, QString(lineLength, QChar(u'a' + i % 26)));
        TerminalNewLine(machine);
    }
    EXPECT_LE(machine.Terminal.Characters, TerminalMaxCharacters);
    EXPECT_EQ(machine.Terminal.DroppedLines, 3);
    EXPECT_EQ(machine.Terminal.Lines.front().front(), u'd');
    std::int64_t characters = 0;
    for (const QString& line : machine.Terminal.Lines) characters += line.size();
    EXPECT_EQ(machine.Terminal.Characters, characters);
}

// Output of exactly the bound keeps every line; the next character drops the oldest.
TEST_F(TerminalTest, OutputOfExactlyTheCharacterBoundKeepsEveryLine)
{
    const int fullLines = static_cast<int>(TerminalMaxCharacters / TerminalMaxLineLength);
    ASSERT_EQ(fullLines * TerminalMaxLineLength, TerminalMaxCharacters);
    for (int i = 0; i < fullLines; ++i) TerminalAppend(machine, QString(TerminalMaxLineLength, QChar(u'a' + i)));
    EXPECT_EQ(machine.Terminal.Characters, TerminalMaxCharacters);
    EXPECT_EQ(machine.Terminal.DroppedLines, 0);
    EXPECT_EQ(machine.Terminal.Lines.front().front(), u'a');

    TerminalAppend(machine, QStringLiteral("z"));
    EXPECT_EQ(machine.Terminal.DroppedLines, 1);
    EXPECT_EQ(machine.Terminal.Lines.front().front(), u'b');
    EXPECT_EQ(machine.Terminal.Characters, TerminalMaxCharacters - TerminalMaxLineLength + 1);
}

// The scrollback drops lines by this count: a count that drifts from the text drops too
// early or never.
TEST_F(TerminalTest, TheCharacterCountFollowsEveryEdit)
{
    const auto counted = [this] {
        std::int64_t characters = 0;
        for (const QString& line : machine.Terminal.Lines) characters += line.size();
        return characters;
    };
    const std::function<void()> edits[] = {
        [this] { TerminalBackspace(machine); },  // on an empty terminal
        [this] { TerminalAppend(machine, QStringLiteral("ab")); },
        [this] { TerminalNewLine(machine); },
        [this] { TerminalBackspace(machine); },  // on the new, empty line
        [this] { TerminalAppend(machine, QChar(u'c')); },
        [this] { TerminalBackspace(machine); },
        [this] { TerminalBackspace(machine); },
        [this] {
            Write(machine, {0x0200 + 'x', 0x0300 + 'x'});
        },
        [this] { TerminalAppend(machine, QString(TerminalMaxLineLength + 3, u'y')); },  // fills a line, goes on
        [this] { TerminalBackspace(machine); },
        [this] { PrintNumberedLines(machine, TerminalMaxLines + 2); },  // the oldest lines are dropped
        [this] { TerminalClear(machine); },
        [this] { TerminalBackspace(machine); },
    };
    int step = 0;
    for (const auto& edit : edits) {
        SCOPED_TRACE(step++);
        edit();
        EXPECT_EQ(machine.Terminal.Characters, counted());
    }
    EXPECT_EQ(machine.Terminal.Characters, 0);
}

TEST_F(TerminalTest, AFullLineGoesOnInTheNextOne)
{
    TerminalAppend(machine, QString(TerminalMaxLineLength - 1, u'x'));
    TerminalAppend(machine, QStringLiteral("abc"));
    ASSERT_EQ(machine.Terminal.Lines.size(), 2u);
    EXPECT_EQ(machine.Terminal.Lines[0].size(), TerminalMaxLineLength);
    EXPECT_TRUE(machine.Terminal.Lines[0].endsWith(u'a'));
    EXPECT_EQ(machine.Terminal.Lines[1], QStringLiteral("bc"));
    EXPECT_EQ(machine.Terminal.TerminalLine, 1);
    // A backspace does not reach back into the full line.
    for (int i = 0; i < 3; ++i) TerminalBackspace(machine);
    EXPECT_EQ(machine.Terminal.Lines[0].size(), TerminalMaxLineLength);
    EXPECT_TRUE(machine.Terminal.Lines[1].isEmpty());
}

}  // namespace
