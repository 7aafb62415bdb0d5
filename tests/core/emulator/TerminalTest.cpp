#include "MachineFixture.h"

#include "emulator/Terminal.h"

#include <string>

namespace {

using TerminalTest = MachineTest;

// Writes a sequence of values to the terminal port.
void Write(Machine& machine, std::initializer_list<Word> values)
{
    for (const Word value : values) TerminalPortWrite(machine, value);
}

TEST_F(TerminalTest, HandshakePrintsOnlyAMatchingStrobeAndPrint)
{
    const struct { std::vector<Word> writes; std::vector<std::string> lines; } cases[] = {
        {{0x0241, 0x0341}, {"A"}},
        {{0xFE41, 0x0741}, {"A"}},          // bits 15 to 10 are ignored
        {{0x0341}, {}},                      // no strobe
        {{0x0241, 0x0342}, {}},              // another character
        {{0x0241, 0x0341, 0x0341}, {"A"}},   // one print per strobe
        {{0x0241, 0x0242, 0x0341}, {}},      // the latest strobe counts
        {{0x0241, 0x0341, 0x020D, 0x030D, 0x0242, 0x0342}, {"A", "B"}},
        {{0x0241, 0x0341, 0x020A, 0x030A}, {"A", ""}},
        {{0x0241, 0x0341, 0x0208, 0x0308, 0x0208, 0x0308}, {""}},  // backspace stops at the line start
        {{0x02E9, 0x03E9}, {"\xC3\xA9"}},   // 0xE9 shows as U+00E9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.writes));
        TerminalClear(M);
        for (const Word value : c.writes) TerminalPortWrite(M, value);
        EXPECT_EQ(TerminalLines(), c.lines);
    }
}

TEST_F(TerminalTest, ClearByPortEmptiesAndDisarms)
{
    Write(M, {0x0241, 0x0341, 0x0242, 0x0000, 0x0342});
    EXPECT_TRUE(M.Terminal.Lines.empty());
    EXPECT_EQ(M.Terminal.TerminalLine, 0);
    Write(M, {0x0243, 0x0343});
    EXPECT_EQ(TerminalLines(), std::vector<std::string>{"C"});
}

TEST_F(TerminalTest, NewLinesAddAtTheEndAndAppendFillsUpToTheCurrentLine)
{
    TerminalNewLine(M);
    TerminalNewLine(M);
    TerminalAppend(M, QStringLiteral("x"));
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"", "", "x"}));
    TerminalBackspace(M);
    TerminalBackspace(M);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(TerminalTest, FullTerminalDropsFurtherOutputUntilCleared)
{
    // The line itself counts too, so two of the four characters still fit.
    TerminalAppend(M, QString(static_cast<qsizetype>(TerminalCapacity - TerminalLineCost - 2), u'x'));
    TerminalAppend(M, QStringLiteral("abcd"));
    TerminalNewLine(M);
    TerminalPortWrite(M, 0x0241);
    TerminalPortWrite(M, 0x0341);
    ASSERT_EQ(M.Terminal.Lines.size(), 1u);
    EXPECT_TRUE(M.Terminal.Lines[0].endsWith(QStringLiteral("xab")));
    EXPECT_EQ(M.Terminal.TerminalLine, 0);
    TerminalBackspace(M);
    TerminalAppend(M, QStringLiteral("cd"));
    EXPECT_TRUE(M.Terminal.Lines[0].endsWith(QStringLiteral("xac")));
    TerminalClear(M);
    TerminalAppend(M, QStringLiteral("y"));
    EXPECT_EQ(TerminalLines(), std::vector<std::string>{"y"});
}

}  // namespace
