// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to q5 dap as a client's stream: the message reader cuts them up, the
// adapter answers whatever requests it gets (launches of the examples, breakpoints, runs,
// steps, travels back). While a program runs the client always asks for a pause, so every
// run ends within one listening interval. Whatever arrives, nothing may crash.
//
// Input: one byte that picks the size of the pieces the stream arrives in (as a pipe
// delivers it), then the stream.
#include "dap/DapCommand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t piece = std::size_t(data[0]) * 37 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    std::size_t at = 0;
    const ReadBytes read = [&](char* into, qsizetype most) -> qsizetype {
        const std::size_t count = std::min({piece, std::size_t(most), length - at});
        std::memcpy(into, stream + at, count);
        at += count;
        return qsizetype(count);
    };
    static const std::string pause = [] {
        const std::string body = R"({"seq":1,"type":"request","command":"pause","arguments":{"threadId":1}})";
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }();
    const ReadBytes readWaiting = [](char* into, qsizetype most) -> qsizetype {
        const std::size_t count = std::min(pause.size(), std::size_t(most));
        std::memcpy(into, pause.data(), count);
        return qsizetype(count);
    };
    std::ostringstream out, err;
    DapSession(read, readWaiting, out, err);
    return 0;
}
