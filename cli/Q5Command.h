// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExitStatus.h"

#include <ostream>
#include <string>
#include <vector>

// The whole q5 program: parses the arguments, runs the subcommand, returns the status.
// Output that out or err could not take makes the status UsageOrFile.
ExitStatus RunQ5(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
