// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspCommand.h"

#include "lsp/LspMessageReader.h"
#include "lsp/LspServer.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

// Passes bytes from the read callback to a message reader and hands each complete message to the
// server, whose answers go out behind a Content-Length header. A read returning 0 or less ends the
// loop, as does an exit request or a failed output stream. The exit status then depends on whether
// the server saw exit and on its exit code.
ExitStatus LspSession(const ReadBytes& read, std::ostream& out, std::ostream& err)
{
    LspServer server(
        [&out](const QByteArray& body) {
            out << "Content-Length: " << body.size() << "\r\n\r\n";
            out.write(body.constData(), body.size());
            out.flush();  // the client waits for each answer
        },
        err);
    LspMessageReader reader;
    std::vector<char> chunk(64 * 1024);
    while (!server.ExitRequested()) {
        const qsizetype count = read(chunk.data(), qsizetype(chunk.size()));
        if (count <= 0) break;
        reader.Feed(chunk.data(), count);
        // One read can hold several messages, so they are all answered before the next read, which
        // may block.
        while (!server.ExitRequested() && out) {
            const std::optional<LspMessageReader::Message> message = reader.Next();
            if (!message) break;
            server.Handle(*message);
        }
        if (!out) return ExitStatus::UsageOrFile;
    }
    return server.ExitRequested() && server.ExitCode() == 0 ? ExitStatus::Success : ExitStatus::NoShutdown;
}

ExitStatus LspCommand(std::ostream& out, std::ostream& err)
{
    const ReadBytes readStdin = [](char* data, qsizetype size) -> qsizetype {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, data, std::size_t(size));
            // A read interrupted by a signal is repeated, since -1 would end the session.
            if (count >= 0 || errno != EINTR) return count;
        }
    };
    return LspSession(readStdin, out, err);
}
