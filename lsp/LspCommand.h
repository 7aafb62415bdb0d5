// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExitStatus.h"

#include <QtGlobal>

#include <functional>
#include <ostream>

// Reads up to `size` bytes into `data`; 0 at the end of the input, below 0 on an error.
using ReadBytes = std::function<qsizetype(char* data, qsizetype size)>;

// `q5 lsp`: the Language Server Protocol on standard input and output until exit or the
// end of the input. Success after shutdown and exit; NoShutdown when the input ended or
// exit came without shutdown; UsageOrFile when stdout failed.
ExitStatus LspSession(const ReadBytes& read, std::ostream& out, std::ostream& err);

// The session on the process's standard input.
ExitStatus LspCommand(std::ostream& out, std::ostream& err);
