// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the recorded sessions in tests/dap to `q5 dap` and compares every message the adapter
// sends, and its exit status, with NAME.expected. In a session, @DIR@ stands for tests/dap and
// @EXAMPLES@ for examples/, in the answers too. Q5_UPDATE_GOLDEN=1 rewrites the expected files.
#include "cli/Q5Command.h"
#include "dap/DapAdapter.h"
#include "dap/DapCommand.h"
#include "lsp/LspMessageReader.h"
#include "tests/core/RecordedSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const fs::path SessionDir = Q5_DAP_DIR;
const std::string ExamplesDir = Q5_EXAMPLES_DIR;

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Runs a session on the given input, delivered in pieces as a pipe would; while the program
// runs, `waiting` bytes of the input have arrived already (0: the client is silent).
SessionResult RunSession(const std::string& input, std::size_t piece = 113, std::size_t waiting = 0)
{
    std::size_t at = 0;
    std::ostringstream out, err;
    SessionResult result;
    result.Status = DapSession(PieceReader(input, at, piece), PieceReader(input, at, waiting), out, err);
    result.Bodies = MessageBodies(out.str());
    return result;
}

std::string WithPlaces(const std::string& text)
{
    return Replaced(Replaced(text, "@DIR@", SessionDir.string()), "@EXAMPLES@", ExamplesDir);
}

std::string Transcript(const SessionResult& result)
{
    std::string text;
    for (const std::string& body : result.Bodies) text += body + "\n";
    text += "status " + std::to_string(static_cast<int>(result.Status)) + "\n";
    return Replaced(Replaced(text, SessionDir.string(), "@DIR@"), ExamplesDir, "@EXAMPLES@");
}

// The requests that start tests/dap/endless.asm running: seq 1 to 3.
std::string EndlessRunStarted()
{
    const std::string program = (SessionDir / "endless.asm").string();
    return Frame(R"({"seq":1,"type":"request","command":"initialize","arguments":{}})") +
        Frame(R"({"seq":2,"type":"request","command":"launch","arguments":{"program":")" + program + R"("}})") +
        Frame(R"({"seq":3,"type":"request","command":"configurationDone"})");
}

class RecordedDapSession : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(RecordedDapSession, AnswersAsRecorded)
{
    const std::string name = GetParam();
    const std::string session = WithPlaces(ReadFile(SessionDir / (name + ".session")));
    const std::string transcript = Transcript(RunSession(ClientBytes(session)));
    const fs::path expected = SessionDir / (name + ".expected");
    ExpectAsRecorded(transcript, expected);
    // Where a pipe cuts the bytes (the path of the checkout moves the cuts) changes nothing,
    // down to one read for the whole session.
    const std::string bytes = ClientBytes(session);
    EXPECT_EQ(Transcript(RunSession(bytes, bytes.size())), transcript) << "in one read";
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedDapSession, testing::ValuesIn(SessionNames(SessionDir)), SessionTestName);

// An endless loop runs until the client's pause arrives, which the adapter hears while it
// runs; the stop says so, and the disconnect after it ends the session.
TEST(DapPause, StopsARunningProgram)
{
    const std::string input = EndlessRunStarted() +
        Frame(R"({"seq":4,"type":"request","command":"pause","arguments":{"threadId":1}})") +
        Frame(R"({"seq":5,"type":"request","command":"disconnect"})");
    // The first pieces hold the requests up to configurationDone; the pause comes while it runs.
    const std::size_t untilRun = input.find("Content-Length", input.find("configurationDone"));
    const SessionResult result = RunSession(input, untilRun, 1 << 20);
    ASSERT_GE(result.Bodies.size(), 6u);
    EXPECT_NE(result.Bodies[4].find(R"("reason":"pause")"), std::string::npos) << result.Bodies[4];
    EXPECT_NE(result.Bodies[5].find(R"("command":"pause")"), std::string::npos) << result.Bodies[5];
    EXPECT_EQ(result.Status, ExitStatus::Success);
}

// A breakpoint whose condition never holds, on the line of an endless loop, stops the run
// at every pass; the pause must still be heard.
TEST(DapPause, StopsARunPassingABreakpointThatNeverHolds)
{
    const std::string program = (SessionDir / "endless.asm").string();
    const std::string input = Frame(R"({"seq":1,"type":"request","command":"initialize","arguments":{}})") +
        Frame(R"({"seq":2,"type":"request","command":"launch","arguments":{"program":")" + program + R"("}})") +
        Frame(R"({"seq":3,"type":"request","command":"setBreakpoints","arguments":{"source":{"path":")" + program +
              R"("},"breakpoints":[{"line":2,"condition":"R3 == 5"}]}})") +
        Frame(R"({"seq":4,"type":"request","command":"configurationDone"})") +
        Frame(R"({"seq":5,"type":"request","command":"pause","arguments":{"threadId":1}})") +
        Frame(R"({"seq":6,"type":"request","command":"disconnect"})");
    const std::size_t untilRun = input.find("Content-Length", input.find("configurationDone"));
    const SessionResult result = RunSession(input, untilRun, 1 << 20);
    const auto paused = std::find_if(result.Bodies.begin(), result.Bodies.end(), [](const std::string& body) {
        return body.find(R"("reason":"pause")") != std::string::npos;
    });
    EXPECT_NE(paused, result.Bodies.end());
    EXPECT_EQ(result.Status, ExitStatus::Success);
}

// A pause that arrives in the same read as the request that starts the run (the user
// clicked at once) stops it at the first look, not once the silent client gives up.
TEST(DapPause, StopsARunWhosePauseCameInTheSameRead)
{
    const std::string input = EndlessRunStarted() +
        Frame(R"({"seq":4,"type":"request","command":"pause","arguments":{"threadId":1}})") +
        Frame(R"({"seq":5,"type":"request","command":"disconnect"})");
    std::size_t at = 0;
    int silentLooks = 0;
    const ReadBytes waiting = [&](char*, qsizetype) -> qsizetype { return ++silentLooks < 100 ? 0 : -1; };
    std::ostringstream out, err;
    EXPECT_EQ(DapSession(PieceReader(input, at, input.size()), waiting, out, err), ExitStatus::Success);
    EXPECT_NE(out.str().find(R"("reason":"pause")"), std::string::npos) << out.str();
    EXPECT_LT(silentLooks, 3) << "the pause was heard only when the client gave up";
}

// A client that sends another continue while the program runs, and then pauses (as it
// keeps doing while anything runs): each pause stops the run then going, the first run too,
// though the waiting continue comes before it.
TEST(DapPause, StopsTheRunNowGoingThoughAContinueWaits)
{
    const std::string input = EndlessRunStarted() +
        Frame(R"({"seq":4,"type":"request","command":"continue","arguments":{"threadId":1}})") +
        Frame(R"({"seq":5,"type":"request","command":"pause","arguments":{"threadId":1}})");
    const std::string pause = Frame(R"({"seq":6,"type":"request","command":"pause","arguments":{"threadId":1}})");
    std::size_t at = 0;
    int looks = 0;
    const ReadBytes pausing = [&](char* data, qsizetype size) -> qsizetype {
        if (++looks >= 100) return -1;
        const std::size_t count = std::min(pause.size(), std::size_t(size));
        std::copy_n(pause.data(), count, data);
        return qsizetype(count);
    };
    std::ostringstream out, err;
    DapSession(PieceReader(input, at, input.size()), pausing, out, err);
    EXPECT_NE(out.str().find(R"("command":"continue")"), std::string::npos) << out.str();
    EXPECT_LT(looks, 10) << "the runs went on until the client gave up";
}

// A client that goes away while the program runs endlessly ends the run and the session.
TEST(DapPause, TheEndOfTheInputStopsARun)
{
    const std::string input = EndlessRunStarted();
    std::size_t at = 0;
    const ReadBytes read = PieceReader(input, at, input.size());
    const ReadBytes ended = [](char*, qsizetype) -> qsizetype { return -1; };
    std::ostringstream out, err;
    EXPECT_EQ(DapSession(read, ended, out, err), ExitStatus::NoShutdown);
    EXPECT_NE(out.str().find(R"("reason":"pause")"), std::string::npos);
}

// Requests after disconnect go unanswered, also when one read brings them together with it
// (a pipe's pieces fall wherever they fall).
TEST(DapDisconnect, EndsTheSessionWhereverThePiecesFall)
{
    const std::string input = Frame(R"({"seq":1,"type":"request","command":"initialize","arguments":{}})") +
        Frame(R"({"seq":2,"type":"request","command":"disconnect"})") +
        Frame(R"({"seq":3,"type":"request","command":"threads"})");
    for (const std::size_t piece : {std::size_t(1), std::size_t(113), input.size()}) {
        const SessionResult result = RunSession(input, piece);
        ASSERT_EQ(result.Bodies.size(), 2u) << "pieces of " << piece << " bytes";
        EXPECT_NE(result.Bodies[1].find(R"("command":"disconnect")"), std::string::npos);
        EXPECT_EQ(result.Status, ExitStatus::Success);
    }
}

// A disconnect heard while the program runs ends the session there, also with requests
// behind it in the same read: a continue among them would run with nobody listening. The
// client then waits, silent, until it gives up and closes the pipe.
TEST(DapDisconnect, WhileRunningLeavesTheRequestsBehindItUnanswered)
{
    const std::string input = EndlessRunStarted() + Frame(R"({"seq":4,"type":"request","command":"disconnect"})") +
        Frame(R"({"seq":5,"type":"request","command":"continue","arguments":{"threadId":1}})");
    const std::size_t untilRun = input.find("Content-Length", input.find("configurationDone"));
    std::size_t at = 0;
    int silentLooks = 0;
    const ReadBytes read = PieceReader(input, at, untilRun);
    const ReadBytes rest = PieceReader(input, at, input.size());
    const ReadBytes waiting = [&](char* data, qsizetype size) -> qsizetype {
        if (at < input.size()) return rest(data, size);
        return ++silentLooks < 100 ? 0 : -1;
    };
    std::ostringstream out, err;
    EXPECT_EQ(DapSession(read, waiting, out, err), ExitStatus::Success);
    const std::vector<std::string> bodies = MessageBodies(out.str());
    ASSERT_FALSE(bodies.empty());
    EXPECT_NE(bodies.back().find(R"("command":"disconnect")"), std::string::npos) << bodies.back();
    EXPECT_EQ(out.str().find(R"("command":"continue")"), std::string::npos) << out.str();
}

// A clock in milliseconds keeps time while the machine stands still, as the window's does:
// the tick that fell due meanwhile comes before the next step, whose instruction is then
// followed by the interrupt (PC at the handler, $100); a clock not yet due leaves the step
// alone. clock-interrupt.asm starts with interrupts enabled.
TEST(DapClock, ATickDueWhileStoppedComesBeforeTheNextStep)
{
    const std::string program = ExamplesDir + "/clock-interrupt.asm";
    const struct {
        const char* Clock;
        const char* PcAfterTheStep;
    } cases[] = {{"1ms", "0x0100 (256, 256)"}, {"60000ms", "0x0002 (2, 2)"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Clock);
        std::vector<std::string> sent;
        std::ostringstream err;
        DapAdapter adapter([&sent](const QByteArray& body) { sent.push_back(body.toStdString()); }, err);
        LspMessageReader reader;
        const auto deliver = [&](const std::string& body) {
            const std::string bytes = Frame(body);
            reader.Feed(bytes.data(), qsizetype(bytes.size()));
            while (const auto message = reader.Next()) adapter.Handle(*message);
        };
        deliver(R"({"seq":1,"type":"request","command":"initialize","arguments":{}})");
        deliver(R"({"seq":2,"type":"request","command":"launch","arguments":{"program":")" + program +
                R"(","interrupts":true,"stopOnEntry":true,"clock":")" + row.Clock + R"("}})");
        deliver(R"({"seq":3,"type":"request","command":"configurationDone"})");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        deliver(R"({"seq":4,"type":"request","command":"stepIn","arguments":{"threadId":1}})");
        deliver(R"({"seq":5,"type":"request","command":"evaluate","arguments":{"expression":"PC"}})");
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back().find(std::string(R"("result":")") + row.PcAfterTheStep), std::string::npos)
            << sent.back();
    }
}

TEST(DapCommandLine, TakesNoArgumentsButHelp)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunQ5({"dap", "--help"}, out, err), ExitStatus::Success);
    EXPECT_NE(out.str().find("Usage: q5 dap"), std::string::npos);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunQ5({"dap", "prog.asm"}, out2, err2), ExitStatus::UsageOrFile);
    EXPECT_EQ(err2.str(), "q5: q5 dap takes no operands: 'prog.asm'\n");
}
