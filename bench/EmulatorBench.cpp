// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/StopAfterPump.h"
#include "checks/RunChecks.h"
#include "emulator/BackStep.h"
#include "emulator/Execute.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "emulator/Terminal.h"
#include "options/OptionSet.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace q5;

namespace {

// An endless loop of load, ALU, store, immediate, compare and branch instructions over
// a RAM word, eight instructions a round:
//   MOVI R1, 8 / LSLI R1, 12          R1 := 0x8000
//   loop: LDW R2, 0(R1) / ADDU R2, R3 / STW R2, 0(R1) / ADDI R3, 1
//         CMPE R3, R5 / BT skip / XOR R4, R2
//   skip: BR loop
const CodeList LoopProgram = {
    {0x0000, true, 0},  {0x3481, false, 1}, {0x38C1, false, 2},  {0x4012, false, 3},
    {0x2132, false, 4}, {0x5012, false, 5}, {0x3513, false, 6},  {0x3053, false, 7},
    {0xA002, false, 8}, {0x2624, false, 9}, {0x8FF0, false, 10},
};

constexpr std::int64_t InstructionsPerIteration = 1 << 20;

struct Headless {
    OptionSet Options;
    bool ExtendedOps = false;
    std::unique_ptr<Machine> Cpu = std::make_unique<Machine>(Options, ExtendedOps);
    Headless() { OpenEmulator(*Cpu, LoopProgram); }
};

void BM_ExecuteOne(benchmark::State& state)
{
    Headless bench;
    Machine& machine = *bench.Cpu;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < InstructionsPerIteration; ++i) ExecuteOne(machine, false);
        benchmark::DoNotOptimize(machine.R[2]);
    }
    state.SetItemsProcessed(state.iterations() * InstructionsPerIteration);
}
BENCHMARK(BM_ExecuteOne);

// Go as q5 run makes it: the run loop with an event pump that rarely has work; with the
// argument 1 the journal records every instruction, as in the workbench.
// Go over the machine's program, InstructionsPerIteration instructions an iteration.
void RunMeasured(benchmark::State& state, Machine& machine)
{
    StopAfter pump(machine, InstructionsPerIteration);
    machine.Pump = &pump;
    for (auto _ : state) {
        Run(machine);
        benchmark::DoNotOptimize(machine.R[2]);
    }
    state.SetItemsProcessed(state.iterations() * InstructionsPerIteration);
}

void BM_GoRun(benchmark::State& state)
{
    Headless bench;
    Machine& machine = *bench.Cpu;
    if (state.range(0) != 0) StartJournal(machine);
    RunMeasured(state, machine);
}
BENCHMARK(BM_GoRun)->ArgName("journal")->Arg(0)->Arg(1);

// Go with every check on, as q5 run --checks makes it, over the machine's program.
void GoRunWithChecks(benchmark::State& state, Machine& machine)
{
    RunChecks checks(machine);
    machine.Observer = &checks;
    RunMeasured(state, machine);
}

// The loop program with the checks: to set against BM_GoRun/journal:0.
void BM_GoRunWithChecks(benchmark::State& state)
{
    Headless bench;
    GoRunWithChecks(state, *bench.Cpu);
}
BENCHMARK(BM_GoRunWithChecks);

// The checks on the loops that cost them most: a JSR to itself, a call that never returns
// (the open calls stay at their limit, the oldest dropped at every call), and a branch to
// itself, a wait that cannot end (the same state found on every lap). Each in the order of
// BM_GoRunWithChecks.
const CodeList SelfCall = {{0x0000, true, 0}, {0x9FFE, false, 1}};    // rec: JSR rec
const CodeList SelfBranch = {{0x0000, true, 0}, {0x8FFE, false, 1}};  // wait: BR wait

void BM_GoRunWithChecksOnEndlessLoop(benchmark::State& state)
{
    Headless bench;
    OpenEmulator(*bench.Cpu, state.range(0) == 0 ? SelfCall : SelfBranch);
    GoRunWithChecks(state, *bench.Cpu);
}
BENCHMARK(BM_GoRunWithChecksOnEndlessLoop)->ArgName("wait")->Arg(0)->Arg(1);

}  // namespace

namespace {

// A back-step in a long run with the journal full, and the step that replays it: the
// latency of a click on the back-step button, with the instructions the journal holds.
void BM_StepBackAndReplay(benchmark::State& state)
{
    Headless bench;
    Machine& machine = *bench.Cpu;
    StartJournal(machine);
    StopAfter pump(machine, 20'000'000);
    machine.Pump = &pump;
    Run(machine);
    for (auto _ : state) {
        benchmark::DoNotOptimize(StepBack(machine));
        Step(machine);
    }
    state.counters["held"] = static_cast<double>(machine.Journal.UndoableEntries());
}
BENCHMARK(BM_StepBackAndReplay);

// The costliest back-step: over the instruction that cleared a terminal holding its whole
// scrollback (TerminalMaxCharacters), which comes back line by line. With the clear itself.
void BM_StepBackOverTerminalClear(benchmark::State& state)
{
    OptionSet options;
    bool extendedOps = false;
    auto cpu = std::make_unique<Machine>(options, extendedOps);
    Machine& machine = *cpu;
    OpenEmulator(machine, {{0x0000, true, 0}, {0x5010, false, 1}});  // STW R0, 0(R1)
    const QString line(TerminalMaxCharacters / TerminalMaxLines, QLatin1Char('x'));
    for (int i = 0; i < TerminalMaxLines; ++i) {
        TerminalAppend(machine, line);
        TerminalNewLine(machine);
    }
    machine.R[0] = 0;  // a clear
    machine.R[1] = TerminalPort;
    StartJournal(machine);
    for (auto _ : state) {
        Step(machine);
        benchmark::DoNotOptimize(StepBack(machine));
    }
    state.counters["characters"] = static_cast<double>(machine.Terminal.Characters);
}
BENCHMARK(BM_StepBackOverTerminalClear)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// "Back to stop" over a Go run of about a million instructions: the whole way back, with
// the view told once at its end. The run itself is outside the measurement.
void BM_BackToStopOverAMillion(benchmark::State& state)
{
    Headless bench;
    Machine& machine = *bench.Cpu;
    StartJournal(machine);
    StopAfter pump(machine, InstructionsPerIteration);
    machine.Pump = &pump;
    for (auto _ : state) {
        state.PauseTiming();
        Run(machine);
        state.ResumeTiming();
        benchmark::DoNotOptimize(StepBackToPreviousStop(machine));
    }
    state.counters["instructions"] = static_cast<double>(InstructionsPerIteration);
}
BENCHMARK(BM_BackToStopOverAMillion)->Unit(benchmark::kMillisecond);

}  // namespace
