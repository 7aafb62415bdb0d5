// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExitStatus.h"
#include "lsp/LspCommand.h"

#include <ostream>

// `q5 dap`: the Debug Adapter Protocol on standard input and output until disconnect or the
// end of the input. `read` blocks for the next bytes; `readWaiting`, asked while the program
// runs, gives only bytes that have arrived already (0 when none, below 0 when the input has
// ended), so a pause is heard and a run ends with its client.
// Success after disconnect; NoShutdown when the input ended before it; UsageOrFile when
// stdout failed.
ExitStatus DapSession(const ReadBytes& read, const ReadBytes& readWaiting, std::ostream& out, std::ostream& err);

// The session on the process's standard input.
ExitStatus DapCommand(std::ostream& out, std::ostream& err);
