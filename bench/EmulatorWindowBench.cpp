// SPDX-License-Identifier: GPL-3.0-or-later
// Go through the real emulator window, offscreen, against the headless run of q5 run on
// the same program in the same process: instructions per second with "Animation" off and
// on and with the journal off and on, how long "Stop" takes to end a run, how long the
// first "Step back" after a run takes, and how long "Clear Disp" takes on a terminal that a
// program has filled.
#include "app/Workbench.h"
#include "bench/OffscreenBench.h"
#include "bench/StopAfterPump.h"
#include "checks/CheckSwitches.h"
#include "emulator/BackStep.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "emulator/Terminal.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

using namespace q5;

namespace {

// Load, ALU, store, immediate, compare and branch over a RAM word, eight instructions a round.
const QStringList LoopSource = {
    "        MOVI R1, 8",    "        LSLI R1, 12", "loop:   LDW R2, 0(R1)", "        ADDU R2, R3",
    "        STW R2, 0(R1)", "        ADDI R3, 1",  "        CMPE R3, R5",   "        BT skip",
    "        XOR R4, R2",    "skip:   BR loop",
};

// Counts R3 round: line 4 is reached once every 65536 rounds, about 200 000 instructions.
const QStringList RareLineSource = {"loop: ADDI R3, 1", "      CMPEI R3, 0", "      BF loop", "      ADDI R4, 1",
                                    "      BR loop"};
constexpr int RareLine = 4;

// Prints a number and a line break every four instructions: the terminal's worst case.
const QStringList PrintingSource = {"loop: .PRDEZ R1", "      .PRNEWLINE", "      ADDI R1, 1", "      BR loop"};

// Prints a number and a blank every four instructions, all on one line: the line grows to
// the terminal's longest line, then the next one starts.
const QStringList OneLineSource = {
    "      MOVI R2, 8",    "      LSLI R2, 12", "      MOVI R3, 8",    "      LSLI R3, 2",
    "      STW R3, 0(R2)", "      MOVI R4, 0",  "      STW R4, 2(R2)", "loop: .PRDEZ R1",
    "      .PRSTR R2",     "      ADDI R1, 1",  "      BR loop",
};
constexpr int PrintRunMilliseconds = 2000;

// Counts the clock's interrupts in R5 while the main program loops.
const QStringList ClockCountingSource = {
    "start: MOVI R5, 0",    "wait:  BR wait",    "      .ORG $100", "isr:  MOVI R1, 7", "      LSLI R1, 12",
    "      LDW R2, 10(R1)", "      CMPEI R2, 2", "      BF done",   "      ADDI R5, 1", "done: RFI",
};
constexpr int ClockRunMilliseconds = 5000;

constexpr int RunMilliseconds = 300;
constexpr int StopAfterMilliseconds = 100;
// Numbered lines printed before "Clear Disp": more than the terminal keeps.
constexpr int FillLines = 1'000'000;

double HeadlessRate = 0;
double WindowRate[2][2] = {};  // by Animation, journal; every check off
double CheckedRate[2] = {};    // by journal, Animation off, every check on
double WorstStopMilliseconds[2] = {0, 0};
double WorstJournalStopMilliseconds = 0;
double PrintingRate[2] = {};  // by one line, with the journal as the window opens
double WorstPrintingStopMilliseconds = 0;
double WorstOneLineStopMilliseconds = 0;
std::vector<double> ClearMilliseconds;
struct BackStepTimes {
    std::vector<double> Stop, Back;  // from the due Stop to the run's return; the click on "Step back"
};
BackStepTimes BackStepAfterGo[2][2];             // by the run ending at a breakpoint line, by the history shown
std::vector<std::pair<int, double>> ClockRates;  // interval in ms, ticks taken per tick due

struct Bench {
    NoDialogs Dialogs;
    Workbench Program{Dialogs};

    explicit Bench(bool animation, const QStringList& source = LoopSource, bool checks = false)
    {
        // The window's own speed, unless the row asks for the checks (all on as a run begins).
        if (!checks)
            for (const CheckSwitch& entry : CheckSwitches) Program.Options.*entry.Switch = false;
        Program.Form1.Editor()->SetLines(source);
        Program.Form1.findChild<QAction*>(QStringLiteral("MenuAssemble"))->trigger();
        Program.Emuform.findChild<QCheckBox*>(QStringLiteral("Annima"))->setChecked(animation);
        Program.Emuform.show();
    }
    QPushButton* Button(const char* name) { return Program.Emuform.findChild<QPushButton*>(QLatin1String(name)); }
    Machine& Cpu() { return *Program.MachineState; }
};

void BM_HeadlessRun(benchmark::State& state)
{
    Bench bench(false);
    OptionSet options;
    bool extendedOps = false;
    const auto machine = std::make_unique<Machine>(options, extendedOps);
    OpenEmulator(*machine, bench.Program.AssemblerState.Code);
    constexpr std::uint64_t Batch = std::uint64_t{1} << 24;
    StopAfter pump(*machine, Batch);
    machine->Pump = &pump;
    for (auto _ : state) {
        Run(*machine);
        benchmark::DoNotOptimize(machine->R[2]);
    }
    state.counters["instr/s"] = benchmark::Counter(double(state.iterations() * Batch), benchmark::Counter::kIsRate);
    QElapsedTimer timer;
    timer.start();
    Run(*machine);
    HeadlessRate = double(Batch) / (double(timer.nsecsElapsed()) / 1e9);
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The window turns the journal on when it opens; the rows without it turn it off again.
void UseJournal(Machine& machine, bool on)
{
    if (on) {
        StartJournal(machine);
        return;
    }
    machine.Journal.On = false;
    ForgetJournal(machine);
}

// "Go" clicked; a timer clicks "Stop" after a fixed time, as a user would.
void BM_WindowGo(benchmark::State& state)
{
    const bool animation = state.range(0) != 0;
    const bool journal = state.range(1) != 0;
    const bool checks = state.range(2) != 0;
    Bench bench(animation, LoopSource, checks);
    UseJournal(bench.Cpu(), journal);
    std::uint64_t executed = 0;
    std::int64_t nanoseconds = 0;
    for (auto _ : state) {
        QTimer::singleShot(RunMilliseconds, bench.Button("Button4"), &QPushButton::click);
        QElapsedTimer timer;
        timer.start();
        bench.Button("goBut")->click();
        nanoseconds += timer.nsecsElapsed();
        executed += bench.Cpu().InstructionCount;
    }
    (checks ? CheckedRate[journal] : WindowRate[animation][journal]) = double(executed) / (double(nanoseconds) / 1e9);
    state.counters["instr/s"] = benchmark::Counter(double(executed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowGo)
    ->ArgNames({"Animation", "journal", "checks"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// "Go" on a printing program with Animation on and the window's journal, for two seconds:
// the terminal's cost must not grow with the length of the line receiving output.
void BM_WindowPrinting(benchmark::State& state)
{
    const bool oneLine = state.range(0) != 0;
    Bench bench(true, oneLine ? OneLineSource : PrintingSource);
    std::uint64_t executed = 0;
    std::int64_t nanoseconds = 0;
    for (auto _ : state) {
        QTimer::singleShot(PrintRunMilliseconds, bench.Button("Button4"), &QPushButton::click);
        QElapsedTimer timer;
        timer.start();
        bench.Button("goBut")->click();
        nanoseconds += timer.nsecsElapsed();
        executed += bench.Cpu().InstructionCount;
    }
    PrintingRate[oneLine] = double(executed) / (double(nanoseconds) / 1e9);
    state.counters["instr/s"] = benchmark::Counter(double(executed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowPrinting)
    ->ArgName("OneLine")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// "Start Clock", then "Go" for five seconds: every interval of 1 ms or more ticks at its rate.
void BM_ClockRate(benchmark::State& state)
{
    const int interval = static_cast<int>(state.range(0));
    NoDialogs dialogs;
    Workbench program{dialogs};
    program.Options.InterOPT = true;
    program.Options.ClockInterval = interval;
    program.Form1.Editor()->SetLines(ClockCountingSource);
    program.Form1.findChild<QAction*>(QStringLiteral("MenuAssemble"))->trigger();
    program.Emuform.show();
    const auto button = [&](const char* name) { return program.Emuform.findChild<QPushButton*>(QLatin1String(name)); };
    double rate = 0;
    for (auto _ : state) {
        button("Button1")->click();
        QTimer::singleShot(ClockRunMilliseconds, Qt::PreciseTimer, button("Button4"), &QPushButton::click);
        QElapsedTimer timer;
        timer.start();
        button("goBut")->click();
        const double due = double(timer.nsecsElapsed()) / 1e6 / interval;
        button("Button1")->click();
        rate = double(program.MachineState->R[5]) / due;
    }
    ClockRates.emplace_back(interval, rate);
    state.counters["ticks_per_due"] = rate;
}
BENCHMARK(BM_ClockRate)
    ->ArgName("ms")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// From the moment the Stop click is due to the return of the run: the click waits for the
// end of the current time slice, then the run ends after its current instruction.
void BM_StopLatency(benchmark::State& state)
{
    const bool animation = state.range(0) != 0;
    const int printing = static_cast<int>(state.range(1));  // 0 none, 1 lines, 2 all on one line
    const bool journal = state.range(2) != 0;
    Bench bench(animation, printing == 2 ? OneLineSource : printing == 1 ? PrintingSource : LoopSource);
    UseJournal(bench.Cpu(), journal);
    QElapsedTimer clock;
    clock.start();
    double worst = 0;
    for (auto _ : state) {
        const std::int64_t due = clock.nsecsElapsed() + std::int64_t{StopAfterMilliseconds} * 1'000'000;
        QTimer::singleShot(StopAfterMilliseconds, Qt::PreciseTimer, bench.Button("Button4"), &QPushButton::click);
        bench.Button("goBut")->click();
        const double late = double(clock.nsecsElapsed() - due) / 1e6;
        worst = std::max(worst, late);
    }
    if (journal)
        WorstJournalStopMilliseconds = std::max(WorstJournalStopMilliseconds, worst);
    else if (printing == 2)
        WorstOneLineStopMilliseconds = worst;
    else if (printing)
        WorstPrintingStopMilliseconds = std::max(WorstPrintingStopMilliseconds, worst);
    else
        WorstStopMilliseconds[animation] = worst;
    state.counters["worst_stop_ms"] = worst;
}
BENCHMARK(BM_StopLatency)
    ->ArgNames({"Animation", "Printing", "journal"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// "Go" for a while, then "Step back". Go runs without the journal but for the instructions
// before each pass through the event loop, where a Stop arrives, so a back-step after Stop
// goes through the journal. A run that ends elsewhere, here at a breakpoint line reached
// after some 100 000 instructions, may leave it empty: the history window shown builds it at
// the end of the run, else the back-step does, on a scratch machine run from where the
// journal last went on. "stop": from the due Stop to the run's return, or the whole run to
// the breakpoint.
void BM_BackStepAfterGo(benchmark::State& state)
{
    const bool history = state.range(0) != 0;
    const bool breakpoint = state.range(1) != 0;
    Bench bench(false, RareLineSource);
    if (history) bench.Button("HistBut")->click();
    BackStepTimes& times = BackStepAfterGo[breakpoint][history];
    QElapsedTimer clock;
    clock.start();
    const auto since = [&](std::int64_t start) { return double(clock.nsecsElapsed() - start) / 1e6; };
    for (auto _ : state) {
        const std::int64_t due = clock.nsecsElapsed() + std::int64_t{RunMilliseconds} * 1'000'000;
        QTimer::singleShot(RunMilliseconds, Qt::PreciseTimer, bench.Button("Button4"), &QPushButton::click);
        bench.Button("goBut")->click();
        if (breakpoint) {
            bench.Program.Emuform.SetBreakpointLine(RareLine);
            const std::int64_t go = clock.nsecsElapsed();
            bench.Button("goBut")->click();
            times.Stop.push_back(since(go));
            bench.Program.Emuform.SetBreakpointLine(NoEditorLine);
        } else {
            times.Stop.push_back(since(due));
        }
        const std::int64_t click = clock.nsecsElapsed();
        bench.Button("BackBut")->click();
        times.Back.push_back(since(click));
    }
    std::sort(times.Stop.begin(), times.Stop.end());
    std::sort(times.Back.begin(), times.Back.end());
    state.counters["median_stop_ms"] = times.Stop[times.Stop.size() / 2];
    state.counters["median_back_ms"] = times.Back[times.Back.size() / 2];
    state.counters["worst_back_ms"] = times.Back.back();
}
BENCHMARK(BM_BackStepAfterGo)
    ->ArgNames({"history", "breakpoint"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// From the click on "Clear Disp" until the event loop has shown the emptied terminal.
void BM_ClearDisp(benchmark::State& state)
{
    Bench bench(false, {"HALT"});
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < FillLines; ++i) {
            TerminalAppend(bench.Cpu(), QString::number(i));
            TerminalNewLine(bench.Cpu());
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        bench.Button("Button5")->click();
        QCoreApplication::processEvents();
        ClearMilliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_ClearDisp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (const int status = RunOffscreenBenchmarks(argc, argv); status != 0) return status;
    if (HeadlessRate > 0 && WindowRate[0][0] > 0) {
        std::printf("Go, Animation off, journal off: %.1f%% of the headless run (goal 70%%)\n",
                    100.0 * WindowRate[0][0] / HeadlessRate);
        std::printf("Go, Animation on: %.2f million instructions/s (goal 2)\n", WindowRate[1][0] / 1e6);
        if (WindowRate[0][1] > 0)
            std::printf("Go with the journal, Animation off: %.1f%% of Go without it (goal 70%%)\n",
                        100.0 * WindowRate[0][1] / WindowRate[0][0]);
        if (CheckedRate[1] > 0 && WindowRate[0][1] > 0)
            std::printf(
                "Go with every check on, Animation off, journal on (as the window opens): %.1f%% of Go "
                "without them (goal 50%%); journal off: %.1f%%\n",
                100.0 * CheckedRate[1] / WindowRate[0][1], 100.0 * CheckedRate[0] / WindowRate[0][0]);
        std::printf("Stop, worst: %.1f ms with Animation off, %.1f ms on (goal 50)\n", WorstStopMilliseconds[0],
                    WorstStopMilliseconds[1]);
        std::printf("Stop, worst while printing a line every 4 instructions: %.1f ms\n", WorstPrintingStopMilliseconds);
        std::printf("Stop, worst with the journal on: %.1f ms (goal 50)\n", WorstJournalStopMilliseconds);
        std::printf("Stop, worst while printing on one line: %.1f ms (goal 50)\n", WorstOneLineStopMilliseconds);
    }
    if (PrintingRate[1] > 0)
        std::printf(
            "Go, Animation on, printing on one line: %.2f million instructions/s (goal 1), with line breaks %.2f\n",
            PrintingRate[1] / 1e6, PrintingRate[0] / 1e6);
    for (const bool breakpoint : {false, true})
        for (const bool history : {false, true}) {
            const BackStepTimes& times = BackStepAfterGo[breakpoint][history];
            if (times.Back.empty()) continue;
            std::printf(
                "First step back after Go %s%s, median: %.2f ms, worst %.2f ms; the run's end, median: %.1f ms\n",
                breakpoint ? "to a breakpoint" : "and Stop", history ? ", the history shown" : "",
                times.Back[times.Back.size() / 2], times.Back.back(), times.Stop[times.Stop.size() / 2]);
        }
    for (const auto& [interval, rate] : ClockRates)
        std::printf("Clock every %d ms during Go: %.1f%% of its ticks (goal 98 to 102)\n", interval, 100.0 * rate);
    if (!ClearMilliseconds.empty()) {
        std::sort(ClearMilliseconds.begin(), ClearMilliseconds.end());
        std::printf("Clear Disp after %d lines, median: %.1f ms (goal 100)\n", FillLines,
                    ClearMilliseconds[ClearMilliseconds.size() / 2]);
    }
    return 0;
}
