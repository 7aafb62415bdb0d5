// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"

#include <QtGlobal>

#include <ostream>

namespace q5 {
struct Assembler;
}  // namespace q5

// Reads and assembles line.File as the workbench's assemble command does. The error
// entries and the abort message go to err, then the status text to statusOut (which may
// be err too). Returns Success when the error list is empty. sourceLines, if given, gets
// the number of lines the source has.
ExitStatus AssembleFile(const CommandLine& line, q5::Assembler& assembler, std::ostream& statusOut, std::ostream& err,
                        qsizetype* sourceLines = nullptr);

// `q5 asm`.
ExitStatus AsmCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
