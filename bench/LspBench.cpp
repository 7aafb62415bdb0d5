// q5 lsp: from the bytes of a didChange arriving to its publishDiagnostics sent, for a
// 3,000-line document (goal: 20 ms). The change types one character and the next takes it
// away again, so every round analyses the same text.
#include "bench/GeneratedSource.h"
#include "cli/LspMessageReader.h"
#include "cli/LspServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// Puts the header that LspMessageReader expects in front of the compact JSON. The length is taken
// from the encoded byte array, so it counts bytes and not characters, and the blank line after it
// separates header and body.
QByteArray Framed(const QJsonObject& message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QJsonObject Notification(const char* method, const QJsonObject& params)
{
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

// With insert the range runs from character 0 to 0, an empty span, so the text " " is added at the
// start of the first line. Without it the range runs from 0 to 1 and the empty text deletes that
// same space.
QJsonObject Change(int version, bool insert)
{
    const QJsonObject start{{"line", 0}, {"character", 0}};
    const QJsonObject end{{"line", 0}, {"character", insert ? 0 : 1}};
    return Notification("textDocument/didChange",
                        {{"textDocument", QJsonObject{{"uri", "file:///bench.asm"}, {"version", version}}},
                         {"contentChanges",
                          QJsonArray{QJsonObject{{"range", QJsonObject{{"start", start}, {"end", end}}},
                                                 {"text", insert ? " " : ""}}}}});
}

// Opens the session as a client would, initialize before didOpen, and leaves both outside the
// timed loop, so a round covers only reading the frame and handling the change.
void PublishDiagnosticsAfterChange(benchmark::State& state)
{
    std::ostringstream log;
    qsizetype published = 0;
    LspServer server([&](const QByteArray& body) { published += body.size(); }, log);
    LspMessageReader reader;
    const auto deliver = [&](const QByteArray& bytes) {
        // Feed takes raw bytes, so the loop drains the reader until Next has no further message.
        reader.Feed(bytes.constData(), bytes.size());
        while (const auto message = reader.Next()) server.Handle(*message);
    };
    deliver(Framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", QJsonObject{}}}));
    // For 3000 the generator makes 333 groups of nine lines, 2997, plus two lines before and one
    // after: exactly 3000.
    const QString text = GenerateSource(int(state.range(0))).join(u'\n');
    deliver(Framed(
        Notification("textDocument/didOpen",
                     {{"textDocument", QJsonObject{{"uri", "file:///bench.asm"}, {"version", 1}, {"text", text}}}})));

    // Both frames are built in advance to keep JSON serialisation out of the measurement.
    const QByteArray insert = Framed(Change(2, true));
    const QByteArray remove = Framed(Change(3, false));
    bool inserting = true;
    for (auto _ : state) {
        deliver(inserting ? insert : remove);
        inserting = !inserting;
    }
    if (published == 0) state.SkipWithError("nothing was published");
}

}  // namespace

BENCHMARK(PublishDiagnosticsAfterChange)->Arg(3000)->Unit(benchmark::kMillisecond);
