// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AsmCommand.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "assembler/FileNames.h"
#include "assembler/SourceText.h"
#include "cli/OutputLine.h"
#include "cli/SourceFile.h"

using namespace q5;

ExitStatus AssembleFile(const CommandLine& line, Assembler& assembler, std::ostream& statusOut, std::ostream& err,
                        qsizetype* sourceLines)
{
    const SourceReadResult source = ReadSourceFile(line.File);
    if (!source.Error.empty()) {
        err << "q5: " << source.Error << '\n';
        return ExitStatus::UsageOrFile;
    }

    if (sourceLines) *sourceLines = source.Lines.size();
    const QString fileName = DecodeFileName(QByteArray::fromStdString(line.File));
    assembler.SourceFileName = fileName;
    const AssembleOutcome outcome = AssembleSource(assembler, source.Lines, line.Options);

    // A failed output file ends the command where it failed: the error list is not shown.
    if (!outcome.FileError.isEmpty()) {
        if (outcome.Pass2Ran) WriteNamesLine(statusOut, outcome.StatusText);
        statusOut.flush();
        WriteNamesLine(err, QStringLiteral("q5: ") + outcome.FileError);
        return ExitStatus::UsageOrFile;
    }
    for (const ErrorEntry& entry : assembler.Errors.Entries)
        WriteNamesLine(err,
                       fileName + u':' + QString::number(entry.Line) + QStringLiteral(": ") + ErrorText(entry.Code));
    if (outcome.Pass1Aborted) WriteNamesLine(err, Pass1AbortMessage.trimmed());
    // Below the errors it explains, where the user looks first.
    if (source.Utf16) WriteNamesLine(err, fileName + QStringLiteral(": ") + Utf16SourceNotice);
    if (outcome.Pass2Ran) WriteNamesLine(statusOut, outcome.StatusText);
    // q5 run goes on exactly when the workbench would offer its emulator.
    return outcome.EmulatorOffered ? ExitStatus::Success : ExitStatus::SourceErrors;
}

ExitStatus AsmCommand(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    Assembler assembler;
    return AssembleFile(line, assembler, out, err);
}
