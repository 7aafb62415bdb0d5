// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The recorded client sessions of q5 lsp and q5 dap share one file format (tests/lsp/README.md):
// a client message per line, framed here by its Content-Length, `RAW` lines sent as they are.

#include "cli/ExitStatus.h"
#include "lsp/LspMessageReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string Frame(const std::string& body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline std::string Unescaped(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            bytes += text[++i] == 'r' ? '\r' : '\n';
            continue;
        }
        bytes += text[i];
    }
    return bytes;
}

// The bytes a client sends for a session file.
inline std::string ClientBytes(const std::string& session)
{
    std::istringstream lines(session);
    std::string bytes;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        bytes += line.rfind("RAW ", 0) == 0 ? Unescaped(line.substr(4)) : Frame(line);
    }
    return bytes;
}

// What a server or adapter answered a session with.
struct SessionResult {
    std::vector<std::string> Bodies;  // every message it sent
    ExitStatus Status = ExitStatus::Success;
};

// A read function that hands out `input` from `at` on, at most `most` bytes a call, as a pipe
// delivers it.
inline auto PieceReader(const std::string& input, std::size_t& at, std::size_t most)
{
    return [&input, &at, most](char* data, qsizetype size) -> qsizetype {
        const std::size_t count = std::min({most, std::size_t(size), input.size() - at});
        std::memcpy(data, input.data() + at, count);
        at += count;
        return qsizetype(count);
    };
}

// The bodies of the framed messages in `written`, which must end on a message's end.
inline std::vector<std::string> MessageBodies(const std::string& written)
{
    std::vector<std::string> bodies;
    LspMessageReader reader;
    reader.Feed(written.data(), qsizetype(written.size()));
    while (const auto message = reader.Next()) {
        EXPECT_TRUE(message->Error.isEmpty()) << message->Error.toStdString();
        bodies.push_back(message->Body.toStdString());
    }
    EXPECT_EQ(reader.Buffered(), 0) << "the output ends in the middle of a message";
    return bodies;
}

// The names of the sessions in `folder` (NAME.session), sorted.
inline std::vector<std::string> SessionNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".session") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compares a transcript with its recording; Q5_UPDATE_GOLDEN=1 writes the recording instead.
inline void ExpectAsRecorded(const std::string& transcript, const std::filesystem::path& expected)
{
    if (std::getenv("Q5_UPDATE_GOLDEN")) {
        std::ofstream(expected, std::ios::binary | std::ios::trunc) << transcript;
        GTEST_SKIP() << "rewrote " << expected;
    }
    EXPECT_EQ(transcript, ReadFile(expected));
}

// A session's name as a test name: GoogleTest takes no '-'.
inline std::string SessionTestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}
