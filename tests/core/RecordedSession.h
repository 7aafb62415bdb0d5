// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The recorded client sessions of q5 lsp and q5 dap share one file format (tests/lsp/README.md):
// a client message per line, framed here by its Content-Length, `RAW` lines sent as they are.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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
