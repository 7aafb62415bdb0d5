// SPDX-License-Identifier: GPL-3.0-or-later
// Typing must never stutter: a keystroke in the real main window, offscreen, on sources
// of growing length (its colours included), and what the pause after typing costs the
// user-interface thread (the whole analysis up to the in-place limit, beyond it only
// handing the text to the worker).
#include "app/EditorAssistant.h"
#include "app/Workbench.h"
#include "bench/GeneratedSource.h"
#include "bench/OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

using namespace q5;

namespace {

struct Bench {
    NoDialogs Dialogs;
    Workbench Program{Dialogs};
    SourceEditor& Editor = *Program.Form1.Editor();

    explicit Bench(int lines)
    {
        Program.Form1.show();
        Editor.SetLines(GenerateSource(lines));
        Editor.SetCaret(Editor.LineCount() / 2, 9);
        QApplication::processEvents();
    }
    void Key(Qt::Key key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(Editor.InputWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(Editor.InputWidget(), &release);
        QApplication::processEvents();
    }
    // A character and its deletion: the text stays the same from one iteration to the next.
    void TypeAndTakeBack()
    {
        Key(Qt::Key_X, QStringLiteral("x"));
        Key(Qt::Key_Backspace, {});
    }
};

void BM_KeystrokeInLongSource(benchmark::State& state)
{
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) bench.TypeAndTakeBack();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeInLongSource)
    ->ArgName("lines")
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_PauseOnTheInterfaceThread(benchmark::State& state)
{
    Bench bench(static_cast<int>(state.range(0)));
    auto* assistant = bench.Program.Form1.findChild<EditorAssistant*>();
    for (auto _ : state) {
        state.PauseTiming();
        bench.TypeAndTakeBack();
        state.ResumeTiming();
        assistant->Analyse();
        state.PauseTiming();
        while (assistant->WorkerRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PauseOnTheInterfaceThread)
    ->ArgName("lines")
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
