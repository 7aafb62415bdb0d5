// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/UsageText.h"

#include <algorithm>

namespace {

// Builds the help texts from the command table: the main text has one usage line per command, and
// a single command's text adds its paragraphs and option groups. OptionLine pads each option to
// its group's help column. With column 24, a start of 9 characters gets 15 blanks and one of 30
// gets 2.
std::string OptionLine(const OptionRow& row, std::size_t helpColumn)
{
    std::string line = "  " + row.Name;
    if (!row.ValueName.empty()) line += " " + row.ValueName;
    // At least two blanks, so a name longer than its group's column stays readable.
    line.append(std::max(helpColumn, line.size() + 2) - line.size(), ' ');
    return line + row.Help + "\n";
}

}  // namespace

std::string MainUsageText()
{
    std::string text;
    std::string helpCommands;
    const auto& commands = Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        text += (i == 0 ? "Usage: q5 " : "       q5 ") + commands[i].Synopsis + "\n";
        // Joins three commands as "A, B or C": nothing before the first, "or" before the last.
        if (i > 0) helpCommands += i + 1 == commands.size() ? " or " : ", ";
        helpCommands += "'q5 " + commands[i].Name + " --help'";
    }
    return text +
        "       q5 --help | --version\n"
        "\n"
        "Assembles and runs programs for the Q5 processor, and grades submissions.\n"
        "Run " +
        helpCommands + " for the options.\n";
}

std::string CommandUsageText(const CommandRow& command)
{
    std::string text = "Usage: q5 " + command.Synopsis + "\n\n";
    for (const std::string& paragraph : command.Paragraphs) text += paragraph + "\n";
    for (std::size_t i = 0; i < command.Groups.size(); ++i) {
        // A blank line parts two groups; none is added before the first.
        if (i > 0) text += "\n";
        text += command.Groups[i]->Heading + "\n";
        for (const OptionRow& row : command.Groups[i]->Rows) text += OptionLine(row, command.Groups[i]->HelpColumn);
    }
    return text;
}
