// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"

#include <ostream>

// `q5 run`: assembles line.File, opens the emulator on it and makes one Go run.
ExitStatus RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
