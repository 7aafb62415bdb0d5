// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QTest>

// The workbench's command line: what the desktop passes, what users type in a terminal.
class CommandLineTest : public QObject {
    Q_OBJECT

    using Action = WorkbenchArguments::Action;

private slots:
    // Qt Test runs Parse once per row added here. The action travels as an int, so the enum needs
    // no metatype registration to serve as a column.
    void Parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");

        // A row that leaves out file or error still checks them: the defaults are empty strings,
        // and Parse compares all three fields.
        const auto row = [](const char* name, QStringList arguments, Action action, QString file = {},
                            QString error = {}) { QTest::newRow(name) << arguments << int(action) << file << error; };
        row("nothing", {}, Action::OpenWindow);
        row("a file", {"prog.asm"}, Action::OpenWindow, "prog.asm");
        row("help", {"--help"}, Action::PrintUsage);
        row("short help", {"-h"}, Action::PrintUsage);
        row("version", {"--version"}, Action::PrintVersion);
        row("help beside a file", {"prog.asm", "--help"}, Action::PrintUsage);
        // Help wins even over a mistake that comes first, and the error text stays empty, so the
        // parser must not settle on the first bad option.
        row("help beside a mistake", {"--bogus", "--help"}, Action::PrintUsage);
        row("unknown option", {"--bogus"}, Action::UsageError, {}, "unknown option '--bogus'");
        row("two files", {"a.asm", "b.asm"}, Action::UsageError, {}, "only one FILE can be opened");
        // After "--" nothing counts as an option, so "--help" comes back as the file name.
        row("a file named like an option", {"--", "--help"}, Action::OpenWindow, "--help");
        row("a lone dash", {"-"}, Action::OpenWindow, "-");
    }

    void Parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(QString, error);
        const WorkbenchArguments parsed = ParseWorkbenchArguments(arguments);
        QCOMPARE(int(parsed.What), action);
        QCOMPARE(parsed.File, file);
        QCOMPARE(parsed.Error, error);
    }

    void TextsNameProgramVersionAndLicence()
    {
        QVERIFY(WorkbenchUsageText().startsWith(QStringLiteral("Usage: q5workbench ")));
        // The line break belongs to the expected prefix: without it a longer version that merely
        // begins with Q5_VERSION would pass too.
        QVERIFY(WorkbenchVersionText().startsWith(QStringLiteral("q5workbench " Q5_VERSION "\n")));
        QVERIFY(WorkbenchVersionText().contains(QStringLiteral("GPL-3.0-or-later")));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
