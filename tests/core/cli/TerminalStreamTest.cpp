/*
 * Drives the terminal functions on a real machine and checks what the attached stream writes to a
 * string, and when. The fixture links the machine to a view holding that stream, so appending,
 * breaking or clearing lines reaches the output as it happens. Finish writes the line still open;
 * until then the output holds finished lines only, which is why tests compare before and after it.
 */
#include "cli/TerminalStream.h"
#include "cli/RunEvents.h"
#include "dialogs/OptionSet.h"
#include "emulator/Machine.h"
#include "emulator/Terminal.h"

#include <gtest/gtest.h>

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

// For a run that ends, the stream and the terminal's final lines agree byte for byte.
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
        {"cleared first",
         [](Machine& m) {
             TerminalAppend(m, QStringLiteral("x"));
             TerminalClear(m);
             TerminalAppend(m, QStringLiteral("y"));
         }},
        {"wrapped",
         [](Machine& m) {
             // One character over the limit, so the backspace comes right after the wrap.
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

TEST(TerminalStream, LinesWrittenBeforeAClearStayWritten)
{
    StreamedTerminal t;
    TerminalAppend(*t.M, QStringLiteral("a"));
    TerminalNewLine(*t.M);
    TerminalClear(*t.M);
    TerminalAppend(*t.M, QStringLiteral("b"));
    TerminalNewLine(*t.M);
    t.Stream.Finish();
    // AllLines could not serve here: the clear removed "a" from the terminal after it was written.
    EXPECT_EQ(t.Out.str(), "a\nb\n\n");
}

}  // namespace
