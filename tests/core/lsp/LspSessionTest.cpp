// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the recorded sessions in tests/lsp to `q5 lsp` and compares every message the
// server sends, and its exit status, with NAME.expected. Q5_UPDATE_GOLDEN=1 rewrites them.
#include "cli/Q5Command.h"
#include "lsp/LspCommand.h"
#include "lsp/LspMessageReader.h"
#include "tests/core/RecordedSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs whole server sessions inside the test process and checks the message bodies sent back and
// the exit status. RunSession passes the input to LspSession through a PieceReader and splits the
// output into bodies; Transcript makes one text of them for the comparison with the recording. The
// large document test builds its input itself and looks into single bodies, and the last test goes
// through RunQ5 to check the command line.
const fs::path SessionDir = Q5_LSP_DIR;

// Runs a session on the given input, delivered in pieces as a pipe would.
SessionResult RunSession(const std::string& input, std::size_t piece = 113)
{
    std::size_t at = 0;
    std::ostringstream out, err;
    SessionResult result;
    result.Status = LspSession(PieceReader(input, at, piece), out, err);
    // The output is split only after the session has ended. What went to err is not kept in the
    // result.
    result.Bodies = MessageBodies(out.str());
    return result;
}

// Bodies "a" and "b" with status 0 give "a\nb\nstatus 0\n", so a changed exit status shows up in
// the comparison like a changed message.
std::string Transcript(const SessionResult& result)
{
    std::string text;
    for (const std::string& body : result.Bodies) text += body + "\n";
    return text + "status " + std::to_string(static_cast<int>(result.Status)) + "\n";
}

// The parameter is a session's name without its extension; AnswersAsRecorded appends .session and
// .expected to it.
class RecordedLspSession : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(RecordedLspSession, AnswersAsRecorded)
{
    const std::string name = GetParam();
    const std::string transcript = Transcript(RunSession(ClientBytes(ReadFile(SessionDir / (name + ".session")))));
    const fs::path expected = SessionDir / (name + ".expected");
    ExpectAsRecorded(transcript, expected);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedLspSession, testing::ValuesIn(SessionNames(SessionDir)), SessionTestName);

// A document of 50 MB is kept in step and answered, but not analysed; the server goes on.
TEST(LspLargeDocument, IsKeptButNotAnalysed)
{
    std::string text;
    text.reserve(50 * 1024 * 1024 + 64);
    while (text.size() < 50u * 1024 * 1024) text += "LOOP: MOVI R1, 5 ; a line that repeats\\n";
    // The extra text lands inside params, right after textDocument, so it must be empty or begin
    // with a comma.
    const auto request = [](int id, const char* method, const char* extra) {
        return Frame(std::string(R"({"jsonrpc":"2.0","id":)") + std::to_string(id) + R"(,"method":")" + method +
                     R"(","params":{"textDocument":{"uri":"file:///big.asm"})" + extra + "}}");
    };
    const std::string input =
        Frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
        Frame(
            R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///big.asm","version":1,"text":")" +
            text + "\"}}}") +
        Frame(
            R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///big.asm","version":2},"contentChanges":[{"range":{"start":{"line":0,"character":0},"end":{"line":1310000,"character":0}},"text":""}]}})") +
        request(2, "textDocument/hover", R"(,"position":{"line":0,"character":7})") +
        request(3, "textDocument/semanticTokens/full", "") + Frame(R"({"jsonrpc":"2.0","id":4,"method":"shutdown"})") +
        Frame(R"({"jsonrpc":"2.0","method":"exit"})");

    const SessionResult result = RunSession(input, 1024 * 1024);
    // Answers to initialize, hover, semantic tokens and shutdown, and one diagnostics message each
    // for the opening and the change. The indexes below depend on this order.
    ASSERT_EQ(result.Bodies.size(), 6u);
    EXPECT_NE(result.Bodies[1].find("Datei zu groß"), std::string::npos);
    // After the change the document is small enough again: the diagnostics are the assembler's.
    EXPECT_NE(result.Bodies[2].find(R"("diagnostics":[{"code":0)"), std::string::npos);
    // Character 7 of "LOOP: MOVI R1, 5" lies within MOVI, and the hover is answered from the
    // shortened text.
    EXPECT_NE(result.Bodies[3].find("MOVI Rd, imm"), std::string::npos);
    EXPECT_EQ(result.Status, ExitStatus::Success);
}

TEST(LspCommandLine, TakesNoArgumentsButHelp)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunQ5({"lsp", "--help"}, out, err), ExitStatus::Success);
    EXPECT_NE(out.str().find("Usage: q5 lsp"), std::string::npos);
    // Each run gets fresh streams, so text from an earlier one cannot satisfy a later check.
    std::ostringstream out2, err2;
    EXPECT_EQ(RunQ5({"lsp", "prog.asm"}, out2, err2), ExitStatus::UsageOrFile);
    EXPECT_EQ(err2.str(), "q5: q5 lsp takes no operands: 'prog.asm'\n");
    std::ostringstream out3, err3;
    EXPECT_EQ(RunQ5({"--help"}, out3, err3), ExitStatus::Success);
    EXPECT_NE(out3.str().find("q5 lsp"), std::string::npos);
}
