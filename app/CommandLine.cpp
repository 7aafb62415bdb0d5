// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "dialogs/ProgramLicence.h"

// Sorts the arguments into one of four actions and supplies the usage and version texts. Help is
// looked for first, then version, both only before "--". One pass then collects the files and
// stops at the first unknown option; a second file is an error too.
WorkbenchArguments ParseWorkbenchArguments(const QStringList& arguments)
{
    using Action = WorkbenchArguments::Action;
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? arguments : arguments.first(end);
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h")))
        return {Action::PrintUsage, {}, {}};
    if (options.contains(QStringLiteral("--version"))) return {Action::PrintVersion, {}, {}};

    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Only the first "--" is dropped: "-- -- a.asm" yields the two files "--" and "a.asm",
        // hence a usage error.
        if (i == end) continue;
        // A lone "-" is no option; it stays a (strange) file name, as in most tools.
        const bool isOption = (end < 0 || i < end) && argument.startsWith(u'-') && argument != u'-';
        if (isOption) return {Action::UsageError, {}, QStringLiteral("unknown option '%1'").arg(argument)};
        files << argument;
    }
    if (files.size() > 1) return {Action::UsageError, {}, QStringLiteral("only one FILE can be opened")};
    // With no file given, value(0) returns an empty string, where at(0) would be out of range.
    return {Action::OpenWindow, files.value(0), {}};
}

QString WorkbenchUsageText()
{
    return QStringLiteral(
        "Usage: q5workbench [--] [FILE]\n"
        "       q5workbench --help | --version\n"
        "\n"
        "Opens the Q5 workbench: editor, assembler and emulator for the Q5 teaching\n"
        "processor, with FILE (.asm or .zsm) in the editor. Qt's own options, such as\n"
        "-platform NAME, are understood as well. The command-line tool is q5.\n");
}

QString WorkbenchVersionText()
{
    return QStringLiteral("q5workbench " Q5_VERSION "\n") + QString::fromUtf8(LicenceNotice);
}
