// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the assemble command as a source file: decoding, line splitting,
// both passes and every output file the options can ask for, written into a work folder.
#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "assembler/SourceText.h"
#include "fuzz/WorkFolder.h"
#include "options/OptionSet.h"

#include <cstddef>
#include <cstdint>

using namespace q5;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the options that change how lines are encoded; every file is on.
    OptionSet options;
    options.ByteOffset = (data[0] & 1) != 0;
    options.Trap_opt = (data[0] & 2) != 0;
    options.List_opt = true;
    options.ROMRAM_opt = true;
    options.Altb = true;
    options.simuram = true;
    const QStringList lines = SplitEditorLines(
        DecodeSource(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))).Text);

    // The same five files are overwritten by every input: prog.lst/.rom/.ram/.cod, democom.ram.
    const InWorkFolder folder;
    Assembler assembler;
    assembler.SourceFileName = QStringLiteral("prog.asm");
    const AssembleOutcome outcome = AssembleSource(assembler, lines, options);
    if (!outcome.FileError.isEmpty()) __builtin_trap();  // the work folder is always writable
    return 0;
}
