// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Q5Command.h"

#include "cli/Arguments.h"
#include "cli/AsmCommand.h"
#include "cli/CheckedStream.h"
#include "cli/RunCommand.h"
#include "cli/TestCommand.h"
#include "dap/DapCommand.h"
#include "dialogs/ProgramLicence.h"
#include "lsp/LspCommand.h"

using namespace q5;

namespace {

ExitStatus Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ParsedArguments parsed = ParseArguments(args);
    switch (parsed.What) {
    case ParsedArguments::Action::PrintUsage: out << parsed.UsageText; return ExitStatus::Success;
    case ParsedArguments::Action::PrintVersion:
        out << "q5 " << Q5_VERSION << '\n' << LicenceNotice;
        return ExitStatus::Success;
    case ParsedArguments::Action::UsageError: err << "q5: " << parsed.Error << '\n'; return ExitStatus::UsageOrFile;
    case ParsedArguments::Action::Execute: break;
    }
    if (parsed.Line.Command == Subcommand::Asm) return AsmCommand(parsed.Line, out, err);
    if (parsed.Line.Command == Subcommand::Test) return TestCommand(parsed.Line, out, err);
    if (parsed.Line.Command == Subcommand::Lsp) return LspCommand(out, err);
    if (parsed.Line.Command == Subcommand::Dap) return DapCommand(out, err);
    return RunCommand(parsed.Line, out, err);
}

}  // namespace

ExitStatus RunQ5(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CheckedStream checkedOut(out);
    CheckedStream checkedErr(err);
    // As stderr is tied to stdout: the two keep their order on a terminal, and a stdout
    // that fails while being flushed for stderr is noticed with its error.
    checkedErr.tie(&checkedOut);
    ExitStatus status = Dispatch(args, checkedOut, checkedErr);

    // Output that did not arrive is a file error, whatever the command's outcome was.
    checkedOut.flush();
    if (checkedOut.Failed()) {
        checkedErr << "q5: stdout: " << checkedOut.Error() << '\n';
        status = ExitStatus::UsageOrFile;
    }
    checkedErr.flush();
    if (checkedErr.Failed()) status = ExitStatus::UsageOrFile;
    return status;
}
