// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include "cli/OptionTable.h"
#include "cli/UsageText.h"

using namespace q5;

namespace {

// Turns the argument list into one ParsedArguments that says what to do next: execute, print a
// text or report a usage error. The first argument picks a command row, whose option groups and
// operand names then steer a single pass over the rest. Options write into parsed.Line through
// their Apply, operands are collected in order, and the first error ends the pass with a fresh
// result from Fail, dropping what was gathered.
ParsedArguments Fail(std::string message)
{
    ParsedArguments parsed;
    parsed.What = ParsedArguments::Action::UsageError;
    parsed.Error = std::move(message);
    return parsed;
}

const CommandRow* FindCommand(const std::string& name)
{
    for (const CommandRow& command : Commands())
        if (command.Name == name) return &command;
    return nullptr;
}

// Searches only this command's groups, so an option of another command comes back as null and is
// reported as unknown.
const OptionRow* FindOption(const CommandRow& command, const std::string& name)
{
    for (const OptionGroup* group : command.Groups)
        for (const OptionRow& row : group->Rows)
            if (row.Name == name) return &row;
    return nullptr;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args)
{
    ParsedArguments parsed;
    if (args.empty()) return Fail("missing command (try 'q5 --help')");

    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        parsed.What = ParsedArguments::Action::PrintUsage;
        parsed.UsageText = MainUsageText();
        return parsed;
    }
    if (first == "--version") {
        parsed.What = ParsedArguments::Action::PrintVersion;
        return parsed;
    }
    const CommandRow* command = FindCommand(first);
    if (!command) return Fail("unknown command '" + first + "' (try 'q5 --help')");
    parsed.Line.Command = command->Command;

    bool optionsEnded = false;
    std::vector<std::string>& operands = parsed.Line.Operands;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is an operand, and so is everything after "--".
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                parsed.What = ParsedArguments::Action::PrintUsage;
                parsed.UsageText = CommandUsageText(*command);
                return parsed;
            }
            // A value comes as --name=VALUE or as the next argument; a flag takes none.
            const auto equals = arg.find('=');
            // Split at the first equals sign: "--trace=a=b" gives the name "--trace" and the value
            // "a=b". Without one, find returns npos and substr takes the whole argument.
            const std::string name = arg.substr(0, equals);
            const OptionRow* option = FindOption(*command, name);
            const bool takesValue = option && !option->ValueName.empty();
            if (!option || (equals != std::string::npos && !takesValue))
                return Fail("unknown option '" + arg + "' (try 'q5 " + first + " --help')");
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (takesValue) {
                if (i + 1 >= args.size()) return Fail("option " + name + " needs a value");
                // The next argument is taken as it stands, even with a leading dash, and the
                // increment keeps the loop from reading it again.
                value = args[++i];
            }
            if (auto error = option->Apply(value, parsed.Line)) return Fail(*error);
            continue;
        }
        // Must precede the count test: with no operand names, 0 == 0 would lead to back() on an
        // empty vector.
        if (command->Operands.empty()) return Fail("q5 " + first + " takes no operands: '" + arg + "'");
        if (operands.size() == command->Operands.size() && !command->LastOperandRepeats)
            return Fail("more than one " + command->Operands.back() + " given: '" + arg + "'");
        operands.push_back(arg);
    }
    // The number given is also the index of the first missing name: one operand out of two reports
    // name 1, the second.
    if (operands.size() < command->Operands.size())
        return Fail("missing " + command->Operands[operands.size()] + " (try 'q5 " + first + " --help')");
    if (!operands.empty()) parsed.Line.File = operands.front();
    // Tested after the loop because the two options may come in either order.
    if (parsed.Line.Run.TraceLast && parsed.Line.Run.TraceFile.empty()) return Fail("--trace-last needs --trace FILE");
    parsed.What = ParsedArguments::Action::Execute;
    return parsed;
}
