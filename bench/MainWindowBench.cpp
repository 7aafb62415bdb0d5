// SPDX-License-Identifier: GPL-3.0-or-later
// Go through the real main window, offscreen: the assemble command over a large source with
// its error list and gutter markers, and New over many error markers. Each command is
// timed until the window has handled everything it posted, painting included.
#include "app/Workbench.h"
#include "bench/OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>

using namespace q5;

namespace {

// `lines` lines in local blocks of ten with instructions, data and a comment; every
// (lines / errors)-th line is an unknown mnemonic instead. The error lines fall on the tenth
// line of a block, so they never break one. An .ORG line more every 10,000 lines keeps the
// code inside the 64 KiB address space, also when every line is an error.
QStringList GenerateSource(int lines, int errors)
{
    const QStringList block = {
        QStringLiteral("        .LOCAL"),     QStringLiteral("@LOOP:  SUBI R1, 1 ; count down"),
        QStringLiteral("        BT @DONE"),   QStringLiteral("        BF @LOOP"),
        QStringLiteral("@DONE:  .ENDLOCAL"),  QStringLiteral("        MOVI R1, 5"),
        QStringLiteral("        .DEFW 1, 2"), QStringLiteral("        ADDU R2, R3"),
        QStringLiteral("; a comment"),        QStringLiteral("        XOR R4, R2"),
    };
    const int errorEvery = lines / errors;
    QStringList source;
    source.reserve(lines + lines / 10000);
    for (int line = 1; line <= lines; ++line) {
        if (line % 10000 == 0) source << QStringLiteral("        .ORG $100");
        source << (line % errorEvery == 0 ? QStringLiteral("        FOO R1") : block[(line - 1) % 10]);
    }
    return source;
}

struct Bench {
    NoDialogs Dialogs;
    Workbench Program{Dialogs};

    Bench()
    {
        Program.Form1.show();
        QApplication::processEvents();
    }
    void Run(const char* item)
    {
        Program.Form1.findChild<QAction*>(QLatin1String(item))->trigger();
        QApplication::processEvents();
    }
    int ListEntries() { return Program.Form1.findChild<QListWidget*>(QStringLiteral("ListBox1"))->count(); }
};

// Assembling again: the first run's entries and markers go, the new ones come.
void BM_AssembleInWindow(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const int errors = static_cast<int>(state.range(1));
    Bench bench;
    bench.Program.Form1.Editor()->SetLines(GenerateSource(lines, errors));
    bench.Run("MenuAssemble");
    for (auto _ : state) bench.Run("MenuAssemble");
    if (bench.ListEntries() != errors) state.SkipWithError("unexpected number of errors");
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AssembleInWindow)
    ->ArgNames({"lines", "errors"})
    ->Args({50000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// New after an assembly in which every line was wrong: clearing the markers and the list.
void BM_NewAfterErrors(benchmark::State& state)
{
    const int errors = static_cast<int>(state.range(0));
    const QStringList source = GenerateSource(errors, errors);
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Program.Form1.Editor()->SetLines(source);
        bench.Run("MenuAssemble");
        if (bench.ListEntries() != errors) state.SkipWithError("unexpected number of errors");
        state.ResumeTiming();
        bench.Run("Neu");
    }
}
BENCHMARK(BM_NewAfterErrors)->ArgName("errors")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
