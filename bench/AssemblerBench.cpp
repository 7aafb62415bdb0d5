// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles generated sources of growing size: the time should grow linearly with the
// number of lines, whatever the mix of labels, local blocks and forward references.
#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "bench/GeneratedSource.h"
#include "options/OptionSet.h"

#include <benchmark/benchmark.h>

using namespace q5;

namespace {

void AssembleLines(benchmark::State& state)
{
    const QStringList source = GenerateSource(static_cast<int>(state.range(0)));
    OptionSet options;
    Assembler assembler;
    for (auto _ : state) {
        const AssembleOutcome outcome = AssembleSource(assembler, source, options);
        if (!assembler.Errors.Empty()) state.SkipWithError("the generated source has errors");
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations() * source.size());
}

}  // namespace

BENCHMARK(AssembleLines)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
