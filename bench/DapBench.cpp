// SPDX-License-Identifier: GPL-3.0-or-later
// q5 dap against q5 run: the same counting loop (about 50 million instructions) run to HALT
// by `q5 run` and by a continue of `q5 dap` (goal: at least 0.9 of q5 run's instructions a
// second), and the answer to one step, from the request in to the stop event out (goal:
// 5 ms), measured as a step and the step back after it, about 200,000 instructions into the run.
// And the first stack trace after the continue to HALT, which runs the 50 million again to
// follow the calls.
#include "cli/Q5Command.h"
#include "dap/DapAdapter.h"
#include "dap/DapCommand.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <sstream>

namespace {

// 255 rounds of 65535 rounds of three instructions.
const char* const CountingLoop =
    "        MOVI R1, 0\n"
    "        SUBI R1, 1\n"
    "        MOVI R3, 15\n"
    "        LSLI R3, 4\n"
    "        ADDI R3, 15\n"
    "outer:  MOV R2, R1\n"
    "inner:  SUBI R2, 1\n"
    "        CMPEI R2, 0\n"
    "        BF inner\n"
    "        SUBI R3, 1\n"
    "        CMPEI R3, 0\n"
    "        BF outer\n"
    "        HALT\n";
constexpr double LoopInstructions = 255.0 * 65535 * 3;

std::string LoopFile(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("loop.asm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(CountingLoop);
    return path.toStdString();
}

std::string Framed(const std::string& body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Request(int seq, const std::string& command, const std::string& arguments = "{}")
{
    return Framed(R"({"seq":)" + std::to_string(seq) + R"(,"type":"request","command":")" + command +
                  R"(","arguments":)" + arguments + "}");
}

void BM_QRunLoop(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = LoopFile(dir);
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunQ5({"run", file}, out, err));
    }
    state.counters["instructions/s"] =
        benchmark::Counter(LoopInstructions * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QRunLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DapContinueLoop(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = LoopFile(dir);
    const std::string input = Request(1, "initialize") + Request(2, "launch", R"({"program":")" + file + R"("})") +
        Request(3, "configurationDone") + Request(4, "disconnect");
    const ReadBytes silent = [](char*, qsizetype) -> qsizetype { return 0; };
    for (auto _ : state) {
        std::size_t at = 0;
        const ReadBytes read = [&](char* data, qsizetype size) -> qsizetype {
            const std::size_t count = std::min(std::size_t(size), input.size() - at);
            std::memcpy(data, input.data() + at, count);  // NOLINT(bugprone-not-null-terminated-result): bytes
            at += count;
            return qsizetype(count);
        };
        std::ostringstream out, err;
        benchmark::DoNotOptimize(DapSession(read, silent, out, err));
    }
    state.counters["instructions/s"] =
        benchmark::Counter(LoopInstructions * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DapContinueLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The adapter in this process, fed whole requests: no pipe in the measurement.
struct InProcessClient {
    qsizetype Sent = 0;  // bytes of the adapter's answers
    std::ostringstream Err;
    DapAdapter Adapter{[this](const QByteArray& body) { Sent += body.size(); }, Err};
    LspMessageReader Reader;

    void Deliver(const std::string& bytes)
    {
        Reader.Feed(bytes.data(), qsizetype(bytes.size()));
        while (const auto message = Reader.Next()) Adapter.Handle(*message);
    }
};

// Each round: a step forward and one back, so the machine stays where the run stopped.
void BM_DapStep(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = LoopFile(dir);
    InProcessClient client;
    client.Deliver(
        Request(1, "initialize") + Request(2, "launch", R"({"program":")" + file + R"("})") +
        Request(3, "setBreakpoints", R"({"source":{"path":")" + file + R"("},"breakpoints":[{"line":11}]})") +
        Request(4, "configurationDone"));
    const std::string step = Request(5, "next", R"({"threadId":1})");
    const std::string back = Request(6, "stepBack", R"({"threadId":1})");
    for (auto _ : state) {
        client.Deliver(step);
        client.Deliver(back);
    }
    benchmark::DoNotOptimize(client.Sent);
}
BENCHMARK(BM_DapStep)->Unit(benchmark::kMicrosecond);

void BM_DapStackTraceAfterContinue(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = LoopFile(dir);
    for (auto _ : state) {
        state.PauseTiming();
        InProcessClient client;
        client.Deliver(Request(1, "initialize") + Request(2, "launch", R"({"program":")" + file + R"("})") +
                       Request(3, "configurationDone"));
        state.ResumeTiming();
        client.Deliver(Request(4, "stackTrace", R"({"threadId":1})"));
        benchmark::DoNotOptimize(client.Sent);
    }
}
BENCHMARK(BM_DapStackTraceAfterContinue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
