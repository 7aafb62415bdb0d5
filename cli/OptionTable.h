// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One option of a subcommand: its spelling, what it does to the command line, and its line
// in the help text. The parser and the help text both read these rows, so an option is
// added in one place.
struct OptionRow {
    std::string Name;       // "--listing"
    std::string ValueName;  // "N", "TEXT", ...; empty for a flag, which takes no value
    std::string Help;       // the help line's text after the name
    // Applies the option (a flag gets an empty value); a malformed value gives the error
    // text that follows "q5: ".
    std::optional<std::string> (*Apply)(const std::string& value, CommandLine& line);
};

// Options the help text lists under one heading.
struct OptionGroup {
    std::string Heading;         // "Assembler options:"
    std::size_t HelpColumn = 0;  // where the help texts of the group start in their lines
    std::vector<OptionRow> Rows;
};

struct CommandRow {
    std::string Name;  // "asm"
    Subcommand Command;
    std::string Synopsis;                 // the usage line after "q5 "
    std::vector<std::string> Paragraphs;  // the help text between usage line and options
    std::vector<const OptionGroup*> Groups;
    std::vector<std::string> Operands = {"FILE"};  // the operands it needs, in order
    bool LastOperandRepeats = false;               // q5 test: SUBMISSION...
};

// The subcommands in the order `q5 --help` lists them.
const std::vector<CommandRow>& Commands();
