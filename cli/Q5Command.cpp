#include "cli/Q5Command.h"

#include "cli/Arguments.h"
#include "cli/AsmCommand.h"
#include "cli/RunCommand.h"

ExitStatus RunQ5(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ParsedArguments parsed = ParseArguments(args);
    switch (parsed.What) {
    case ParsedArguments::Action::PrintUsage:
        out << parsed.UsageText;
        return ExitStatus::Success;
    case ParsedArguments::Action::PrintVersion:
        out << "q5 " << Q5_VERSION << '\n';
        return ExitStatus::Success;
    case ParsedArguments::Action::UsageError:
        err << "q5: " << parsed.Error << '\n';
        return ExitStatus::UsageOrFile;
    case ParsedArguments::Action::Execute:
        break;
    }
    if (parsed.Line.Command == Subcommand::Asm) return AsmCommand(parsed.Line, out, err);
    return RunCommand(parsed.Line, out, err);
}
