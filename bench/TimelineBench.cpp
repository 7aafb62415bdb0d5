// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/StopAfterPump.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "options/OptionSet.h"
#include "timeline/RecordingPump.h"
#include "timeline/Timeline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

using namespace q5;

namespace {

using Clock = std::chrono::steady_clock;

// The loop of EmulatorBench (load, ALU, store, compare, branch over one RAM word) behind
// BR main / isr: RFI, so that the clock may tick:
//   main: MOVI R1, 8 / LSLI R1, 12
//   loop: LDW R2, 0(R1) / ADDU R2, R3 / STW R2, 0(R1) / ADDI R3, 1 / CMPE R3, R5 / BT skip / XOR R4, R2
//   skip: BR loop
const CodeList LoadAluStoreLoop = {
    {0x0000, true, 0},   {0x8002, false, 1},  {0xE000, false, 2},  {0x3481, false, 3}, {0x38C1, false, 4},
    {0x4012, false, 5},  {0x2132, false, 6},  {0x5012, false, 7},  {0x3513, false, 8}, {0x3053, false, 9},
    {0xA002, false, 10}, {0x2624, false, 11}, {0x8FF0, false, 12},
};
// R1 := 0x8000; loop: STW R3, 0(R1) / ADDI R1, 2 / BSETI R1, 15 / ADDI R3, 1 / BR loop:
// every RAM word, over and over.
const CodeList StoreEveryWordLoop = {
    {0x0000, true, 0},  {0x3481, false, 1}, {0x38C1, false, 2}, {0x5013, false, 3},
    {0x3521, false, 4}, {0x3AF1, false, 5}, {0x3513, false, 6}, {0x8FF6, false, 7},
};
// loop: .PRDEZ R3 / .PRNEWLINE / ADDI R3, 1 / BR loop: the terminal drops lines all along.
const CodeList PrintLoop = {
    {0x0000, true, 0}, {0x0803, false, 1}, {0x0830, false, 2}, {0x3513, false, 3}, {0x8FF8, false, 4},
};
// BR main / isr: RFI / main: BR main, with the service routine at 2.
const CodeList IdleLoop = {{0x0000, true, 0}, {0x8002, false, 1}, {0xE000, false, 2}, {0x8FFE, false, 3}};

// At Go's rate in this loop, a millisecond of the 1 ms clock.
constexpr std::uint64_t InstructionsPerMillisecond = 325'000;

struct Session {
    OptionSet Options;
    bool ExtendedOps = false;
    std::unique_ptr<Machine> Cpu;
    std::unique_ptr<Timeline> Line;

    Session(const CodeList& program, TimelinePolicy policy = {})
    {
        Options.IsrAddress = 2;
        Cpu = std::make_unique<Machine>(Options, ExtendedOps);
        OpenEmulator(*Cpu, program);
        Line = std::make_unique<Timeline>(*Cpu, policy);
        Line->Begin();
    }
};

// Go as the window would run it with recording: the clock ticks every tickEvery
// instructions (0: never), recorded on the timeline, until the deadline or the count.
struct GoPump : EventPump {
    Machine& M;
    Timeline& Line;
    std::uint64_t TickEvery;
    std::uint64_t Until;
    Clock::time_point Deadline;
    std::uint64_t NextTick;
    GoPump(Session& session, std::uint64_t tickEvery, std::uint64_t until, Clock::time_point deadline)
        : M(*session.Cpu), Line(*session.Line), TickEvery(tickEvery), Until(until), Deadline(deadline),
          NextTick(M.Executed + (tickEvery != 0 ? tickEvery : ~std::uint64_t{0} / 2))
    {
    }
    std::uint64_t InstructionsBeforeEvents() override
    {
        return std::min({NextTick, Until, M.Executed + 4'000'000}) - M.Executed;
    }
    void ProcessEvents() override
    {
        if (M.Executed >= Until || Clock::now() >= Deadline) {
            Stop(M);
            return;
        }
        if (M.Executed >= NextTick) {
            Line.Record(TimelineEventKind::ClockTick);
            NextTick += TickEvery;
        }
    }
};

void GoRecorded(Session& session, std::uint64_t tickEvery, std::uint64_t instructions,
                Clock::duration most = std::chrono::hours(1))
{
    Machine& machine = *session.Cpu;
    GoPump go(session, tickEvery, machine.Executed + instructions, Clock::now() + most);
    RecordingPump pump(machine, *session.Line, go);
    machine.Pump = &pump;
    Run(machine);
    session.Line->Work();
}

// Go with the timeline recording (snapshots, the batches cut for them) against Go without.
void BM_GoRecording(benchmark::State& state)
{
    constexpr std::uint64_t Instructions = std::uint64_t{1} << 24;
    Session session(LoadAluStoreLoop);
    Machine& machine = *session.Cpu;
    StopAfter plain(machine, Instructions);
    for (auto _ : state) {
        if (state.range(0) != 0) {
            GoRecorded(session, 0, Instructions);
        } else {
            machine.Pump = &plain;
            Run(machine);
        }
        benchmark::DoNotOptimize(machine.R[2]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Instructions));
}
BENCHMARK(BM_GoRecording)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// 100 jumps to random instructions, the median and the worst. The session has the shape of
// a long one, a dense part of the newest snapshots and a sparse older part, with the 1 ms
// clock ticking all along; jump times depend on the distance to the nearest snapshot, not on
// how many there are, so the dense part is cut to 64 snapshots. range(0): 0 within the
// dense part (the last minute of a long session), 1 anywhere.
void BM_Jump(benchmark::State& state)
{
    TimelinePolicy policy;
    policy.DenseSnapshots = 64;
    Session session(LoadAluStoreLoop, policy);
    const std::uint64_t sparseSnapshots = 8;
    const std::uint64_t length = (policy.DenseSnapshots + sparseSnapshots * policy.SparseEvery) * policy.SnapshotEvery;
    GoRecorded(session, InstructionsPerMillisecond, length);
    Timeline& line = *session.Line;
    const std::uint64_t from = state.range(0) == 0 ? line.End() - policy.DenseSnapshots * policy.SnapshotEvery : 0;
    std::mt19937_64 random(25);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int jump = 0; jump < 100; ++jump) {
            const std::uint64_t target = std::uniform_int_distribution<std::uint64_t>(from, line.End())(random);
            const auto start = Clock::now();
            line.Seek(target);
            times.push_back(Milliseconds(Clock::now() - start));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["snapshots"] = static_cast<double>(line.SnapshotCount());
}
BENCHMARK(BM_Jump)->ArgName("anywhere")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a session holds after a minute of Go, and what ten minutes come to: the snapshots
// taken per minute and their mean size measured, the thinning of the older ones applied,
// and the events' slope added. range(0): 0 a store into every RAM word over and over, 1 an
// endless print loop, 2 an idle loop with the 1 ms clock.
void BM_SessionMemory(benchmark::State& state)
{
    const CodeList* programs[] = {&StoreEveryWordLoop, &PrintLoop, &IdleLoop};
    const auto kind = static_cast<std::size_t>(state.range(0));
    const auto minute = std::chrono::seconds(60);
    const TimelinePolicy policy;
    for (auto _ : state) {
        Session session(*programs[kind], policy);
        const auto start = Clock::now();
        GoRecorded(session, kind == 2 ? InstructionsPerMillisecond : 0, ~std::uint64_t{0} / 2, minute);
        const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60;
        const Timeline& line = *session.Line;
        const double bytes = static_cast<double>(line.Bytes());
        const double eventBytes = static_cast<double>(line.Events().capacity() * sizeof(TimelineEvent));
        const double snapshots = static_cast<double>(line.SnapshotCount());
        const double perSnapshot = (bytes - eventBytes) / snapshots;
        const double takenIn10 = 10 * snapshots / minutes;
        const double dense = static_cast<double>(policy.DenseSnapshots);
        const double kept =
            std::min(takenIn10, dense) + std::max(0.0, takenIn10 - dense) / static_cast<double>(policy.SparseEvery);
        constexpr double MB = 1 << 20;
        state.counters["minutes"] = minutes;
        state.counters["instructions"] = static_cast<double>(session.Cpu->Executed);
        state.counters["MB_after_run"] = bytes / MB;
        state.counters["snapshot_MB_per_min"] = (bytes - eventBytes) / minutes / MB;
        state.counters["event_MB_per_min"] = eventBytes / minutes / MB;
        state.counters["MB_in_10_min"] = (kept * perSnapshot + 10 * eventBytes / minutes) / MB;
    }
}
BENCHMARK(BM_SessionMemory)->ArgName("program")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
