// Feeds arbitrary bytes to the assembler as a source file: decoding, line splitting, both
// passes with the listing on, the symbol section and every image file, in memory.
#include "assembler/Assembler.h"
#include "assembler/Listing.h"
#include "assembler/OutputFiles.h"
#include "assembler/Pass1.h"
#include "assembler/Pass2.h"
#include "assembler/SourceText.h"
#include "dialogs/OptionSet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the options that change how lines are encoded.
    OptionSet options;
    options.ByteOffset = (data[0] & 1) != 0;
    options.Trap_opt = (data[0] & 2) != 0;
    const QStringList lines = SplitEditorLines(
        DecodeSource(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))).Text);

    Assembler assembler;
    ResetAssembler(assembler);
    if (Pass1(assembler, lines)) return 0;
    assembler.ListingOpen = true;
    Pass2(assembler, lines, options);
    WriteSymbolListing(assembler);
    const ImageFiles images = BuildImageFiles(assembler);
    const QByteArray code = BuildCodeFile(assembler);
    const QByteArray simulation = BuildSimulationRam(assembler);
    return static_cast<int>((images.Rom.size() + code.size() + simulation.size()) & 0);
}
