// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Q5Command.h"
#include "grading/Grader.h"
#include "grading/TestFileReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

using namespace q5;

namespace fs = std::filesystem;

namespace {

// The example assignment with ten cases: lists of 0 to 90 words, so a correct submission
// runs a few hundred instructions per case.
TestPlan TenCases()
{
    QString cases;
    for (int i = 0; i < 10; ++i) {
        const int count = i * 10;
        QStringList words;
        for (int w = 1; w <= count; ++w) words << QString::number(w);
        if (i > 0) cases += u',';
        cases += QStringLiteral(R"({"name": "liste-%1", "registers": {"R1": "$8000", "R3": %2}, )").arg(i).arg(count);
        if (count > 0) cases += QStringLiteral(R"("memory": {"$8000": [%1]}, )").arg(words.join(u','));
        cases +=
            QStringLiteral(
                R"("expect": {"registers": {"R2": %1}, "terminalMatches": "^[0-9]+\n$", "maxInstructions": 1000}})")
                .arg(count * (count + 1) / 2);
    }
    const QString json = QStringLiteral(R"({"options": {"breakOnError": true}, "limit": 20000,
        "fixture": ["        JSR summe", "        .PRDEZ R2", "        HALT"], "cases": [%1]})")
                             .arg(cases);
    const TestFileRead read = ParseTestFile(json.toUtf8(), QStringLiteral("bench.json"));
    if (!read.Error.isEmpty()) throw std::runtime_error(read.Error.toStdString());
    return read.Plan;
}

// A course's submissions: most correct, the rest spread over the example's broken copies,
// among them an endless loop that runs every case into its limit.
QStringList Submissions(const fs::path& folder, int count)
{
    const fs::path examples = fs::path(Q5_EXAMPLES_DIR) / "summe" / "abgaben";
    const char* const mix[20] = {"falsche-ausgabe.asm", "endlosschleife.asm", "assembliert-nicht.asm",
                                 "emulatorfehler.asm"};
    fs::create_directories(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const char* source = mix[i % 20] ? mix[i % 20] : "musterloesung.asm";
        const fs::path file = folder / ("abgabe-" + std::to_string(i) + ".asm");
        fs::copy_file(examples / source, file, fs::copy_options::overwrite_existing);
        files << QString::fromStdString(file.string());
    }
    return files;
}

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// Grades N submissions with one thread per core, as q5 test does by default.
void BM_GradeSubmissions(benchmark::State& state)
{
    const TestPlan plan = TenCases();
    const fs::path folder = fs::temp_directory_path() / ("q5-grading-bench-" + std::to_string(::getpid()));
    const QStringList files = Submissions(folder, static_cast<int>(state.range(0)));
    double points = 0;
    for (auto _ : state) {
        GradeSubmissions(plan, files, 0, [&](SubmissionResult&& result) { points += result.Points; });
        benchmark::DoNotOptimize(points);
    }
    fs::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * state.range(0) * std::int64_t(plan.Cases.size()));
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_GradeSubmissions)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A course that costs the most per submission: loops that never end, silent or printing
// without end (half the submissions with printing on). One thread, so items per second are instructions per second per thread,
// to hold against BM_RunLoop, the same silent loop under q5 run.
const char* const SilentLoop = "loop: BR loop\n";
const char* const PrintingLoop =
    "        BR start\n"
    "ptr:    .DEFW text\n"
    "start:  MOVI R0, 0\n"
    "        LDW R3, 2(R0)\n"
    "loop:   .PRSTR R3\n"
    "        .PRNEWLINE\n"
    "        BR loop\n"
    "text:   .ASCII \"eine Zeile ohne Ende\"\n"
    "        .DEFW 0\n";
constexpr std::int64_t EndlessLimit = 10000000;

fs::path WriteSource(const fs::path& file, const char* text)
{
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

void BM_GradeEndlessCourse(benchmark::State& state)
{
    const TestFileRead read = ParseTestFile(
        QStringLiteral(R"({"limit": %1, "cases": [{"name": "a"}, {"name": "b"}]})").arg(EndlessLimit).toUtf8(),
        QStringLiteral("endless.json"));
    const fs::path folder = fs::temp_directory_path() / ("q5-endless-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << QString::fromStdString(
            WriteSource(folder / ("abgabe-" + std::to_string(i) + ".asm"), i % 2 ? PrintingLoop : SilentLoop).string());
    std::int64_t instructions = 0;
    for (auto _ : state) {
        GradeSubmissions(read.Plan, files, 1, [&](SubmissionResult&& result) {
            for (const CaseResult& outcome : result.Cases) instructions += std::int64_t(outcome.Instructions);
        });
    }
    fs::remove_all(folder);
    state.SetItemsProcessed(instructions);
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_GradeEndlessCourse)
    ->ArgName("printing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The silent loop as q5 run runs it, for the same number of instructions.
void BM_RunLoop(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("q5-run-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = WriteSource(folder / "loop.asm", SilentLoop).string();
    for (auto _ : state) {
        std::ostringstream out, err;
        RunQ5({"run", "--max-steps", std::to_string(EndlessLimit), file}, out, err);
    }
    fs::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * EndlessLimit);
}
BENCHMARK(BM_RunLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
