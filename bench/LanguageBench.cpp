// SPDX-License-Identifier: GPL-3.0-or-later
// The language service answers on every pause in typing: the whole analysis (both passes,
// every line's tokens) must stay within 5 ms for 3,000 lines and 20 ms for 10,000.
#include "bench/GeneratedSource.h"
#include "language/SourceAnalysis.h"
#include "options/OptionSet.h"

#include <benchmark/benchmark.h>

using namespace q5;

namespace {

void AnalyseLines(benchmark::State& state)
{
    const QStringList source = GenerateSource(static_cast<int>(state.range(0)));
    const OptionSet options;
    for (auto _ : state) {
        const SourceAnalysis analysis = AnalyseSource(source, options);
        if (!analysis.Diagnostics.empty()) state.SkipWithError("the generated source has errors");
        benchmark::DoNotOptimize(analysis.Tokens.data());
    }
    state.SetItemsProcessed(state.iterations() * source.size());
}

}  // namespace

BENCHMARK(AnalyseLines)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
