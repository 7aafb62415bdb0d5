// SPDX-License-Identifier: GPL-3.0-or-later
// No single action may freeze the window for a second: a paste of one line of 5,000,000
// characters with Ctrl+V (refused now, taken and laid out before), the longest paste the
// editor takes (a line of 100,000 characters, then undone), and a key at the end of such a line.
#include "app/Workbench.h"
#include "bench/OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace {

// The refusal of a paste is told in a message box: counted here, never shown.
struct CountedDialogs : NoDialogs {
    int Told = 0;
    void Tell(QWidget*, const QString&, MessageIcon) override { ++Told; }
};

struct Bench {
    CountedDialogs Dialogs;
    Workbench Program{Dialogs};
    SourceEditor& Editor = *Program.Form1.Editor();

    explicit Bench(const QStringList& lines)
    {
        Program.Form1.show();
        Editor.SetLines(lines);
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Editor.InputWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Editor.InputWidget(), &release);
        QApplication::processEvents();
    }
    // Until the editor has painted what the key did: the freeze the user sees.
    void Settle()
    {
        Program.Form1.repaint();
        QApplication::processEvents();
    }
};

void BM_PasteOfALine(benchmark::State& state)
{
    Bench bench({QStringLiteral("        HALT"), QString()});
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(state.range(0)), u'x'));
    for (auto _ : state) {
        bench.Editor.SetCaret(2, 1);
        bench.Key(Qt::Key_V, Qt::ControlModifier);
        bench.Settle();
        state.PauseTiming();
        if (bench.Editor.Modified()) bench.Key(Qt::Key_Z, Qt::ControlModifier);
        bench.Settle();
        state.ResumeTiming();
    }
    state.counters["refused"] = bench.Dialogs.Told > 0;
}
BENCHMARK(BM_PasteOfALine)
    ->ArgName("characters")
    ->Arg(100'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_KeyAtTheEndOfTheLongestLine(benchmark::State& state)
{
    Bench bench({QString(SourceEditor::LongestLine - 1, u'x')});
    for (auto _ : state) {
        bench.Editor.SetCaret(1, int(SourceEditor::LongestLine));
        bench.Key(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        bench.Settle();
        bench.Key(Qt::Key_Backspace, Qt::NoModifier);
        bench.Settle();
    }
}
BENCHMARK(BM_KeyAtTheEndOfTheLongestLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
