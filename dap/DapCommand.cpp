// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapCommand.h"

#include "dap/DapAdapter.h"
#include "lsp/LspMessageReader.h"

#include <cerrno>
#include <vector>

#include <poll.h>
#include <unistd.h>

ExitStatus DapSession(const ReadBytes& read, const ReadBytes& readWaiting, std::ostream& out, std::ostream& err)
{
    DapAdapter adapter(
        [&out](const QByteArray& body) {
            out << "Content-Length: " << body.size() << "\r\n\r\n";
            out.write(body.constData(), body.size());
            out.flush();  // the client waits for each message
        },
        err);
    LspMessageReader reader;
    std::vector<char> chunk(64 * 1024);
    // Nothing after disconnect is answered, however the bytes arrived: one read may bring
    // the disconnect together with what follows it.
    const auto handleComplete = [&] {
        while (out && !adapter.Finished()) {
            const std::optional<LspMessageReader::Message> message = reader.Next();
            if (!message) break;
            adapter.Handle(*message);
        }
    };
    adapter.SetListen([&] {
        // What came in the read that brought the request now running is heard first: a pause
        // sent right behind a continue is no later read's to bring.
        handleComplete();
        const qsizetype count = readWaiting(chunk.data(), qsizetype(chunk.size()));
        if (count < 0) adapter.InputEnded();
        if (count <= 0) return;
        reader.Feed(chunk.data(), count);
        handleComplete();
    });
    while (!adapter.Finished()) {
        const qsizetype count = read(chunk.data(), qsizetype(chunk.size()));
        if (count <= 0) break;
        reader.Feed(chunk.data(), count);
        handleComplete();
        if (!out) return ExitStatus::UsageOrFile;
    }
    if (!out) return ExitStatus::UsageOrFile;
    return adapter.Finished() ? ExitStatus::Success : ExitStatus::NoShutdown;
}

ExitStatus DapCommand(std::ostream& out, std::ostream& err)
{
    const ReadBytes readStdin = [](char* data, qsizetype size) -> qsizetype {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, data, std::size_t(size));
            if (count >= 0 || errno != EINTR) return count;
        }
    };
    const ReadBytes readWaiting = [&readStdin](char* data, qsizetype size) -> qsizetype {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0 || (input.revents & (POLLIN | POLLHUP)) == 0) return 0;
        const qsizetype count = readStdin(data, size);
        return count == 0 ? -1 : count;
    };
    return DapSession(readStdin, readWaiting, out, err);
}
