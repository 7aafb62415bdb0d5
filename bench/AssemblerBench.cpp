// Assembles generated sources of growing size: the time should grow linearly with the
// number of lines, whatever the mix of labels, local blocks and forward references.
#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "dialogs/OptionSet.h"

#include <benchmark/benchmark.h>

using namespace q5;

namespace {

// About `lines` lines, a third of them labels. Each group of nine lines forms one local
// block with forward and backward local branches, data, a string and comments, and
// refers forward to the next group's global label. An .ORG every few hundred groups
// keeps the code inside the 64 KiB address space.
QStringList GenerateSource(int lines)
{
    QStringList source;
    source << QStringLiteral("        .STACK R14") << QStringLiteral("TOP:    .EQU 5");
    const int groups = lines / 9;
    for (int g = 0; g < groups; ++g) {
        if (g % 400 == 399) source << QStringLiteral("        .ORG $100");
        source << QStringLiteral("G%1:    MOVI R1, TOP").arg(g)
               << QStringLiteral("        .LOCAL")
               << QStringLiteral("@LOOP:  SUBI R1, 1 ; count down")
               << QStringLiteral("        BT @DONE")
               << QStringLiteral("        BF @LOOP")
               << QStringLiteral("@DATA:  .DEFW 1, @LOOP+2, G%1").arg(g + 1)
               << QStringLiteral("@DONE:  .ENDLOCAL")
               << QStringLiteral("T%1:    .ASCII \"ab\"").arg(g)
               << QStringLiteral("        BR G%1").arg(g);
    }
    source << QStringLiteral("G%1:    HALT").arg(groups);
    return source;
}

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
