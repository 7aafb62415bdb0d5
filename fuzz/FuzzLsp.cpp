// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to q5 lsp as a client's stream: the message reader cuts them up,
// the server answers whatever JSON it gets (documents opened, changed and asked about).
// Whatever arrives, nothing may crash, and the reader must never hold more than the
// unread part of one message.
//
// Input: one byte that picks the size of the pieces the stream arrives in (as a pipe
// delivers it), then the stream.
#include "lsp/LspMessageReader.h"
#include "lsp/LspServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t piece = std::size_t(data[0]) * 37 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    std::ostringstream log;
    qsizetype sent = 0;
    LspServer server([&sent](const QByteArray& body) { sent += body.size(); }, log);
    LspMessageReader reader;
    for (std::size_t at = 0; at < length && !server.ExitRequested(); at += piece) {
        const std::size_t count = std::min(piece, length - at);
        reader.Feed(stream + at, qsizetype(count));
        while (const auto message = reader.Next()) {
            server.Handle(*message);
            if (server.ExitRequested()) break;
        }
        if (reader.Buffered() > qsizetype(length) + 1) std::abort();  // held bytes that never arrived
    }
    return 0;
}
