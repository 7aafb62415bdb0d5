// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TerminalStream.h"
#include "cli/RunEvents.h"
#include "emulator/Machine.h"
#include "emulator/Terminal.h"
#include "options/OptionSet.h"
#include "tests/core/TempFolder.h"
#include "tests/core/cli/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace q5;

namespace {

// A machine whose terminal goes to q5 run's stream, as in a run.
struct StreamedTerminal {
    OptionSet Options;
    bool ExtendedOps = false;
    // Options and ExtendedOps are declared above because the machine is built from them; Stream
    // and View below in turn need the machine's terminal and the stream.
    std::unique_ptr<Machine> M = std::make_unique<Machine>(Options, ExtendedOps);
    std::ostringstream Out, Err;
    TerminalStream Stream{M->Terminal, Out};
    RunView View{Err, Stream};

    StreamedTerminal() { M->View = &View; }

    // What a run that ended now would have printed before this change: every line.
    std::string AllLines() const
    {
        // The open last line gets a newline too, just as Finish writes it.
        std::string text;
        for (const QString& line : M->Terminal.Lines) text += line.toStdString() + '\n';
        return text;
    }
};

TEST(TerminalStream, WritesALineOnlyOnceOutputHasMovedPastIt)
{
    StreamedTerminal t;
    TerminalAppend(*t.M, QStringLiteral("ab"));
    EXPECT_EQ(t.Out.str(), "");
    TerminalBackspace(*t.M);  // the output line can still change
    TerminalNewLine(*t.M);
    EXPECT_EQ(t.Out.str(), "a\n");
    TerminalAppend(*t.M, QStringLiteral("c"));
    TerminalBackspace(*t.M);
    EXPECT_EQ(t.Out.str(), "a\n");
    // The backspace emptied the open line, so Finish adds only its newline.
    t.Stream.Finish();
    EXPECT_EQ(t.Out.str(), "a\n\n");
}

// For a run that ends without a clear, the stream and the terminal's final lines agree byte
// for byte.
TEST(TerminalStream, ARunThatEndsPrintsTheTerminalsLines)
{
    const struct {
        const char* name;
        void (*print)(Machine&);
    } cases[] = {
        {"nothing", [](Machine&) {}},
        {"open line", [](Machine& m) { TerminalAppend(m, QStringLiteral("x")); }},
        {"breaks first",
         [](Machine& m) {
             TerminalNewLine(m);
             TerminalNewLine(m);
             TerminalAppend(m, QStringLiteral("x"));
         }},
        {"break last",
         [](Machine& m) {
             TerminalAppend(m, QStringLiteral("x"));
             TerminalNewLine(m);
         }},
        {"wrapped",
         [](Machine& m) {
             TerminalAppend(m, QString(TerminalMaxLineLength + 1, u'z'));
             TerminalBackspace(m);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamedTerminal t;
        c.print(*t.M);
        const std::string expected = t.AllLines();
        t.Stream.Finish();
        EXPECT_EQ(t.Out.str(), expected);
    }
}

// q5 run's stdout is a log of the terminal: every line it ever held, once, in order, also
// the output line a clear ends (empty or not), and an empty line that exists.
class RunTerminalLog : public TempFolderTest {
protected:
    RunTerminalLog() : TempFolderTest("q5-terminal-log-") {}
};

TEST_F(RunTerminalLog, ClearsEmptyLinesAndLongOutputAreLoggedLineByLine)
{
    // R1: the terminal port, a word of 0 to it clears; R3: an empty string in the RAM.
    const std::string prelude =
        "MOVI R0, 0\nMOVI R1, 7\nLSLI R1, 12\nMOVI R3, 1\nLSLI R3, 15\n"
        "MOVI R2, 1\nMOVI R4, 2\nMOVI R6, 3\n";
    const std::string clear = "STW R0, 0(R1)\n";
    const std::string one = ".PRDEZ R2\n", two = ".PRDEZ R4\n", three = ".PRDEZ R6\n";
    const std::string newLine = ".PRNEWLINE\n", empty = ".PRSTR R3\n";
    // 12288 lines, more than the terminal keeps, counted down from R5.
    const std::string manyLines =
        "MOVI R5, 3\nLSLI R5, 12\nmore: .PRDEZ R5\n.PRNEWLINE\nSUBI R5, 1\n"
        "CMPEI R5, 0\nBF more\n";
    std::string countdown;
    for (int n = 12288; n > 0; --n) countdown += std::to_string(n) + '\n';

    const struct {
        const char* name;
        std::string program;
        std::string out;
    } cases[] = {
        {"nothing printed", "", ""},
        {"an empty string makes the line", empty, "\n"},
        {"an open line at the end", one, "1\n"},
        {"a line break at the end", one + newLine, "1\n\n"},
        {"a clear after text on the output line", one + newLine + two + clear + three, "1\n2\n3\n"},
        {"a clear after a line break", one + newLine + clear + three, "1\n\n3\n"},
        {"a clear after an empty string", empty + clear + three, "\n3\n"},
        {"a clear of an empty terminal", clear + three, "3\n"},
        {"two clears", one + clear + clear + three, "1\n3\n"},
        {"more lines than the terminal keeps, then a clear", manyLines + clear + three, countdown + "\n3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = (m_dir / "prog.asm").string();
        std::ofstream(source, std::ios::binary) << prelude + c.program + "HALT\n";
        const CliRun run = Q5({"run", "--max-steps", "200000", source});
        EXPECT_EQ(run.Status, ExitStatus::Success) << run.Err;
        // The long log is told by where it first differs, not printed whole.
        const auto differ = std::mismatch(run.Out.begin(), run.Out.end(), c.out.begin(), c.out.end());
        EXPECT_TRUE(run.Out == c.out) << "stdout differs at byte " << (differ.first - run.Out.begin()) << ": \""
                                      << run.Out.substr(differ.first - run.Out.begin(), 40) << "\"";
    }
}

}  // namespace
