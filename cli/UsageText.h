// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/OptionTable.h"

#include <string>

// `q5 --help`: every subcommand's usage line.
std::string MainUsageText();

// `q5 COMMAND --help`: its usage line, paragraphs and option groups.
std::string CommandUsageText(const CommandRow& command);
