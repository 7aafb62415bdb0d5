// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings the language service gives where a mistake shows without running: programs
// that must warn and close variants that must not; no warning on any example or golden
// source, analysed with the options its q5 lines give.
#include "cli/Arguments.h"
#include "tests/core/cli/GoldenCase.h"
#include "tests/core/language/LanguageHelpers.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace q5;

namespace {

const char* const NestedCall =
    "        JSR outer\n"
    "        HALT\n"
    "outer:  JSR inner\n"
    "        JMP R15\n"
    "inner:  JMP R15";

const QString NestedCallWarning = QStringLiteral(
    "Dieses JSR überschreibt R15, das die Rücksprungadresse des Unterprogramms ab Zeile 3 hält und "
    "vorher nicht gesichert wurde: JMP R15 in Zeile 4 kehrt dann nicht zum Aufrufer zurück");

// `isr` is the address as the message spells it, "0x0100" or with dolopt "$0100", so the rows also
// check the notation.
QString RfiWarning(const char* isr)
{
    return QStringLiteral(
               "Kein Weg von der ISR-Adresse %1 führt zu diesem RFI: steht der Interrupt-Handler an der "
               "Adresse, die die Option „ISR-Adresse“ nennt?")
        .arg(QLatin1String(isr));
}

// One program with its expected outcome. `Text` is compared only when `Line` is not 0. `Options`
// is a plain function pointer, so a row can give a lambda as long as it captures nothing; null
// leaves the defaults.
struct Row {
    const char* Name;
    const char* Source;
    int Line;  // 0: no warning
    QString Text = {};
    void (*Options)(OptionSet&) = nullptr;
};

// Gives the conditional in the test a function of the same type to call when a row sets no
// options.
void NoOptions(OptionSet&) {}

// The table copies NestedCallWarning, so that string must stay defined above it: within one file
// such objects are initialised in the order of their definitions. Several silent rows differ from
// a warning row by a single point. With the handler at $200, the default address of 0x0100 gives a
// warning, and IsrAddress = 0x200 gives none. In "saved on one path only" R15 is kept on just one
// of two ways to the JSR, and that is enough for silence.
const Row Rows[] = {
    // A nested call overwrites the return address.
    {"nested JSR", NestedCall, 3, NestedCallWarning},
    {"nested JSR in a loop",
     "        JSR outer\n        HALT\nouter:  MOVI R1, 3\nloop:   JSR inner\n        SUBI R1, 1\n"
     "        CMPEI R1, 0\n        BF loop\n        JMP R15\ninner:  JMP R15",
     4,
     QStringLiteral("Dieses JSR überschreibt R15, das die Rücksprungadresse des Unterprogramms ab Zeile 3 hält und "
                    "vorher nicht gesichert wurde: JMP R15 in Zeile 8 kehrt dann nicht zum Aufrufer zurück")},
    {"nested BSRI",
     "        JSR outer\n        HALT\nouter:  BSRI table\n        JMP R15\ninner:  JMP R15\ntable:  .DEFW inner", 3,
     QStringLiteral("Dieses BSRI überschreibt R15, das die Rücksprungadresse des Unterprogramms ab Zeile 3 hält und "
                    "vorher nicht gesichert wurde: JMP R15 in Zeile 4 kehrt dann nicht zum Aufrufer zurück")},
    {"switch off", NestedCall, 0, {}, [](OptionSet& options) { options.CheckReturn = false; }},
    // Saved in a register, on the stack or in memory: the return goes home.
    {"saved in R14",
     "        JSR outer\n        HALT\nouter:  MOV R14, R15\n        JSR inner\n        MOV R15, R14\n"
     "        JMP R15\ninner:  JMP R15",
     0},
    {"saved on the stack",
     "        .EXTOP\n        JSR outer\n        HALT\nouter:  .PUSH R15\n        JSR inner\n        .POP R15\n"
     "        JMP R15\ninner:  JMP R15",
     0},
    {"saved in memory",
     "        JSR outer\n        HALT\nouter:  MOVI R1, 8\n        LSLI R1, 12\n        STW R15, 0(R1)\n"
     "        JSR inner\n        LDW R15, 0(R1)\n        JMP R15\ninner:  JMP R15",
     0},
    {"saved on one path only",
     "        JSR outer\n        HALT\nouter:  CMPEI R1, 0\n        BT skip\n        MOV R14, R15\n"
     "skip:   JSR inner\n        JMP R15\ninner:  JMP R15",
     0},
    // R15 set anew after the call: the caller may hand over the return address elsewhere.
    {"restored from elsewhere",
     "        JSR outer\n        HALT\nouter:  JSR inner\n        MOV R15, R14\n        JMP R15\ninner:  JMP R15",
     0,
     {}},
    {"never returns", "        JSR outer\n        HALT\nouter:  JSR inner\n        HALT\ninner:  JMP R15", 0, {}},
    {"computed jump inside",
     "        JSR outer\n        HALT\nouter:  JSR inner\n        JMP R3\n        JMP R15\ninner:  JMP R15",
     0,
     {}},
    {"calls from the main program", "        JSR one\n        JSR two\n        HALT\none:    JMP R15\ntwo:    JMP R15",
     0},
    {"with an error",
     "        JSR outer\n        HALT\nouter:  JSR inner\n        JMP R15\ninner:  JMP R15\n  MOVI R1, 99",
     0,
     {}},

    // An RFI the interrupt never reaches.
    {"handler at the wrong address", "loop:   BR loop\n        .ORG $200\nisr:    ADDI R5, 1\n        RFI", 4,
     RfiWarning("0x0100")},
    {"no handler, the program runs into RFI", "        MOVI R1, 1\n        RFI", 2, RfiWarning("0x0100")},
    {"a second RFI after the first", "loop:   BR loop\n        .ORG $100\nisr:    RFI\n        RFI", 4,
     RfiWarning("0x0100")},
    {"in $-style", "        MOVI R1, 1\n        RFI", 2, RfiWarning("$0100"),
     [](OptionSet& options) { options.dolopt = true; }},
    {"handler switch off",
     "        MOVI R1, 1\n        RFI",
     0,
     {},
     [](OptionSet& options) { options.CheckInterruptHandler = false; }},
    {"handler at the ISR address", "loop:   BR loop\n        .ORG $100\nisr:    ADDI R5, 1\n        RFI", 0, {}},
    {"the ISR address set there",
     "loop:   BR loop\n        .ORG $200\nisr:    ADDI R5, 1\n        RFI",
     0,
     {},
     [](OptionSet& options) { options.IsrAddress = 0x200; }},
    {"branches to the RFI",
     "loop:   BR loop\n        .ORG $100\nisr:    CMPEI R5, 0\n        BT out\n        ADDI R5, 1\nout:    RFI",
     0,
     {}},
    {"RFI in a subroutine the handler calls",
     "loop:   BR loop\n        .ORG $100\nisr:    JSR done\ndone:   RFI",
     0,
     {}},
    {"computed jump in the handler",
     "loop:   BR loop\n        .ORG $100\nisr:    JMP R3\n        RFI\n        RFI",
     0,
     {}},
    {"through the trap table",
     "        MOVI R1, 1\n        RFI",
     0,
     {},
     [](OptionSet& options) { options.Trap_opt = true; }},
    {"handler in RAM",
     "        MOVI R1, 1\n        RFI",
     0,
     {},
     [](OptionSet& options) { options.IsrAddress = 0x8000; }},
};

TEST(StaticChecks, WarnWhereTheMistakeIsCertainOnly)
{
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.Name);
        // Made anew for each row, so a switch set by one row cannot reach the next.
        OptionSet options;
        (row.Options ? row.Options : NoOptions)(options);
        const SourceAnalysis analysis = Analyse(row.Source, options);
        if (row.Line == 0) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list. Diagnostics are not checked for these rows, as "with an error"
            // contains one on purpose.
            EXPECT_TRUE(analysis.Warnings.empty()) << analysis.Warnings.front().Text.toStdString();
            continue;
        }
        // A row that expects a warning must assemble without errors, or a typing mistake in its
        // source could pass unnoticed.
        EXPECT_TRUE(analysis.Diagnostics.empty());
        ASSERT_EQ(analysis.Warnings.size(), 1u);
        const Diagnostic& warning = analysis.Warnings.front();
        EXPECT_EQ(warning.Line, row.Line);
        EXPECT_EQ(warning.Text, row.Text);
        EXPECT_EQ(warning.Code, CheckWarning);
        // Under the mnemonic, with the switch that turns the check off.
        const bool rfi = row.Text.contains(QStringLiteral("RFI:"));
        // Compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ(warning.Switch, rfi ? "CheckInterruptHandler" : "CheckReturn");
        const QString line = SourceLines(row.Source)[row.Line - 1];
        // The return warnings begin "Dieses JSR" or "Dieses BSRI", so their second word is the
        // mnemonic that the range must cover. An RFI warning has no such word in that place and is
        // compared with "RFI" directly.
        EXPECT_EQ(Covered(line, warning.Columns), rfi ? "RFI" : row.Text.split(u' ')[1].toStdString());
    }
}

// What a case's first q5 command sets, as its header or .args gives it.
OptionSet OptionsOf(const GoldenCase& goldenCase)
{
    // Takes the first run or asm command that parses to an Execute action. Other commands and
    // those that parse to something else are passed over, and a case without a match is analysed
    // with the default options. empty() is tested before front(), which needs an element.
    for (const std::vector<std::string>& command : goldenCase.Commands) {
        if (command.empty() || (command.front() != "run" && command.front() != "asm")) continue;
        const ParsedArguments parsed = ParseArguments(command);
        if (parsed.What == ParsedArguments::Action::Execute) return parsed.Line.Options;
    }
    return {};
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A source that cannot
// be opened therefore ends the whole run over the cases, while a warning is recorded as a failure
// and the loop goes on, so one run lists them all.
void ExpectNoWarning(const std::vector<GoldenCase>& cases)
{
    int analysed = 0;
    for (const GoldenCase& goldenCase : cases) {
        // A case without a source file has nothing to analyse and does not count below.
        if (goldenCase.Source.empty()) continue;
        SCOPED_TRACE(goldenCase.Name);
        QFile file(QString::fromStdString(goldenCase.Source.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const SourceAnalysis analysis = AnalyseSource(lines, OptionsOf(goldenCase));
        for (const Diagnostic& warning : analysis.Warnings)
            ADD_FAILURE() << "line " << warning.Line << ": " << warning.Text.toStdString();
        ++analysed;
    }
    // Without this a wrong folder or an empty list would pass, since the loop would find no
    // warning in nothing. At least six sources must have been analysed.
    EXPECT_GT(analysed, 5);
}

// The two tests differ in how the cases are gathered; the check and the minimum number of sources
// are the same for both.
TEST(StaticChecks, NoWarningOnAnExample) { ExpectNoWarning(ExampleCases(Q5_EXAMPLES_DIR, Q5_GOLDEN_DIR)); }

TEST(StaticChecks, NoWarningOnAGoldenSource) { ExpectNoWarning(FolderCases(Q5_GOLDEN_DIR)); }

}  // namespace
