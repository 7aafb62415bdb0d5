// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/WatchRequest.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace q5 {
struct Machine;
class SymbolTable;
}  // namespace q5

// q5 run --watch: read once the program has assembled (a label needs its symbols), set after
// the opening (which removes every watch), and the stop reported on stderr.

// The watches of the --watch texts, or the usage error for the first that names nothing.
std::optional<std::string> ReadRunWatches(const std::vector<std::string>& texts, const q5::SymbolTable& symbols,
                                          std::vector<q5::WatchRequest>& watches);
void SetRunWatches(q5::Machine& machine, const std::vector<q5::WatchRequest>& watches);
// The status bar's text of a watch stop as a line on err; whether a watch stopped the run.
bool ReportRunWatchStop(const q5::Machine& machine, std::ostream& err);
