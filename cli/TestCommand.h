// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"

#include <ostream>

// `q5 test`: grades the submissions against the test file's cases.
ExitStatus TestCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
