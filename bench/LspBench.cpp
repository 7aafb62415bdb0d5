// SPDX-License-Identifier: GPL-3.0-or-later
// q5 lsp, message in to answer out: a didChange to its publishDiagnostics for 3,000 and
// 30,000 lines (goals: 5 and 20 ms); one didChange of 3,000 ranges on 30,000 lines; rename
// and workspace/symbol with 100 open documents of 3,000 lines (goal: 50 ms). A change types
// one character and the next takes it away again, so every round analyses the same text.
#include "bench/GeneratedSource.h"
#include "lsp/LspMessageReader.h"
#include "lsp/LspServer.h"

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

// A client of its own: frames each message and hands it to the server as it would arrive.
class BenchClient {
public:
    BenchClient() : m_server([this](const QByteArray& body) { m_published += body.size(); }, m_log)
    {
        Deliver(Framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", QJsonObject{}}}));
    }
    void Deliver(const QByteArray& bytes)
    {
        m_reader.Feed(bytes.constData(), bytes.size());
        while (const auto message = m_reader.Next()) m_server.Handle(*message);
    }
    void Open(const QString& uri, int lines)
    {
        const QString text = GenerateSource(lines).join(u'\n');
        Deliver(Framed(Notification("textDocument/didOpen",
                                    {{"textDocument", QJsonObject{{"uri", uri}, {"version", 1}, {"text", text}}}})));
    }
    qsizetype Published() const { return m_published; }

private:
    std::ostringstream m_log;
    qsizetype m_published = 0;
    LspServer m_server;
    LspMessageReader m_reader;
};

QByteArray Request(int id, const char* method, const QJsonObject& params)
{
    return Framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

void PublishDiagnosticsAfterChange(benchmark::State& state)
{
    BenchClient client;
    client.Open(QStringLiteral("file:///bench.asm"), int(state.range(0)));
    const QByteArray insert = Framed(Change(2, true));
    const QByteArray remove = Framed(Change(3, false));
    bool inserting = true;
    for (auto _ : state) {
        client.Deliver(inserting ? insert : remove);
        inserting = !inserting;
    }
    if (client.Published() == 0) state.SkipWithError("nothing was published");
}

// One didChange with 3,000 ranges, as a multi-cursor edit sends it: a blank typed at the
// start of every tenth line from the top down, then taken away again.
void ManyRangesInOneChange(benchmark::State& state)
{
    BenchClient client;
    client.Open(QStringLiteral("file:///bench.asm"), 30000);
    const auto change = [](int version, bool insert) {
        QJsonArray ranges;
        for (int k = 0; k < 3000; ++k) {
            const QJsonObject start{{"line", 10 * k}, {"character", 0}};
            const QJsonObject end{{"line", 10 * k}, {"character", insert ? 0 : 1}};
            ranges.append(
                QJsonObject{{"range", QJsonObject{{"start", start}, {"end", end}}}, {"text", insert ? " " : ""}});
        }
        return Framed(Notification("textDocument/didChange",
                                   {{"textDocument", QJsonObject{{"uri", "file:///bench.asm"}, {"version", version}}},
                                    {"contentChanges", ranges}}));
    };
    const QByteArray insert = change(2, true);
    const QByteArray remove = change(3, false);
    bool inserting = true;
    for (auto _ : state) {
        client.Deliver(inserting ? insert : remove);
        inserting = !inserting;
    }
}

// A hundred documents open; the request concerns the first (rename) or all (symbols).
void RequestWithHundredDocuments(benchmark::State& state, const char* method, const QJsonObject& params)
{
    BenchClient client;
    for (int d = 0; d < 100; ++d) client.Open(QStringLiteral("file:///bench%1.asm").arg(d), 3000);
    const QByteArray request = Request(7, method, params);
    const qsizetype before = client.Published();
    for (auto _ : state) client.Deliver(request);
    if (client.Published() == before) state.SkipWithError("nothing was answered");
}

void RenameWithHundredDocuments(benchmark::State& state)
{
    // G5 is defined on one line and used on two.
    RequestWithHundredDocuments(state, "textDocument/rename",
                                {{"textDocument", QJsonObject{{"uri", "file:///bench0.asm"}}},
                                 {"position", QJsonObject{{"line", 47}, {"character", 0}}},
                                 {"newName", "NEUER_NAME"}});
}

void WorkspaceSymbolsWithHundredDocuments(benchmark::State& state)
{
    RequestWithHundredDocuments(state, "workspace/symbol", {{"query", "G12"}});
}

}  // namespace

BENCHMARK(PublishDiagnosticsAfterChange)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyRangesInOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(RenameWithHundredDocuments)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkspaceSymbolsWithHundredDocuments)->Unit(benchmark::kMillisecond);
