#include "cli/RunCommand.h"

#include "assembler/Assembler.h"
#include "cli/AsmCommand.h"

ExitStatus RunCommand(const CommandLine& line, std::ostream& /*out*/, std::ostream& err)
{
    Assembler assembler;
    const ExitStatus assembled = AssembleFile(line, assembler, err, err);
    if (assembled != ExitStatus::Success) return assembled;
    err << "q5: the emulator is not built yet\n";
    return ExitStatus::UsageOrFile;
}
