// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageHelpers.h"
#include "tests/core/TempFolder.h"
#include "tests/core/assembler/AssembleHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace q5;

namespace {

// One diagnostic cut down to what a test row can spell out. The defaulted comparison lets two
// vectors of these be compared whole, and line counts from 1.
struct Expected {
    int line;
    int code;
    std::string token;  // the text the diagnostic underlines
    bool operator==(const Expected&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison prints
// readable entries with the line, the numeric code and the quoted token instead of raw bytes.
void PrintTo(const Expected& e, std::ostream* out) { *out << e.line << ':' << e.code << " '" << e.token << "'"; }

// Compares the complete list in order: a missing, extra or reordered diagnostic fails just as a
// wrong token does. An empty expected list would demand a source without diagnostics.
void ExpectDiagnostics(const char* source, const std::vector<Expected>& expected, OptionSet options = {})
{
    SCOPED_TRACE(source);
    const QStringList lines = SourceLines(source);
    std::vector<Expected> found;
    for (const Diagnostic& d : AnalyseSource(lines, options).Diagnostics)
        found.push_back({d.Line, d.Code, Covered(lines[d.Line - 1], d.Columns)});
    EXPECT_EQ(found, expected);
}

}  // namespace

TEST(Diagnostics, UnderlineTheTokenAtFault)
{
    const struct {
        const char* source;
        std::vector<Expected> expected;
        // clang-format off
    } cases[] = {
        {"MOV R1, R16", {{1, RegisterExpected, "R16"}}},
        {"  mov r1 ,  x", {{1, RegisterExpected, "x"}}},
        {"MOV R1", {{1, CommaExpected, "R1"}}},  // nothing to underline: what lacks it
        {"NOT", {{1, RegisterExpected, "NOT"}}},
        {"MOV R1, R2, R3", {{1, SyntaxError, ","}}},
        {"ADDI R1, 16 ; note", {{1, InvalidValue, "16"}}},  // found after the comment check
        {"ADDI R1, 16 junk", {{1, SyntaxError, "junk"}, {1, InvalidValue, "16"}}},
        {"LDW R1, 40(R2)", {{1, InvalidValue, "40"}}},
        {"LDW R1, 2 R2", {{1, OpenParenExpected, "R2"}}},
        {"LDW R1, (R2", {{1, CloseParenExpected, "R2"}}},
        {"BR", {{1, SyntaxError, "BR"}}},
        {"BR nowhere", {{1, InvalidValue, "nowhere"}}},
        {"BR 4100", {{1, InvalidOffset, "4100"}}},
        {"TRAP 1", {{1, MnemonicExpected, "TRAP"}}},  // traps are off
        {"HALT R1", {{1, SyntaxError, "R1"}}},
        {"  FOO R1", {{1, MnemonicExpected, "FOO"}}},
        {".DEFW 1, 2+oops, 3", {{1, SyntaxError, "oops"}}},  // the first bad term, not the end
        {".DEFW 1 2", {{1, SyntaxError, "2"}}},
        {".ORG $10000", {{1, InvalidValue, "$10000"}}},
        {".STACK SP", {{1, RegisterExpected, "SP"}}},
        {".ASCII Hi", {{1, InvalidString, "Hi"}, {1, Pass1Abort, "Hi"}}},
        {"  .ASCII", {{1, InvalidString, ".ASCII"}}},  // pass 2 finds no quote at all
        {".ASCII \"", {{1, InvalidString, "\""}}},
        {"X: .ASCII \"Hi", {{1, InvalidString, "\"Hi"}, {1, Pass1Abort, "\"Hi"}}},
        {"L: HALT\nl: HALT", {{2, DuplicateLabel, "l"}, {2, Pass1Abort, "l"}}},
        {"  .EQU 5\nA: .EQU LATER\nLATER: HALT",
         {{1, UnresolvedEqu, "5"}, {2, UnresolvedEqu, "LATER"}, {1, Pass1Abort, "5"}}},
        {".ORG $FFFE\nHALT\nHALT", {{3, AddressTooLarge, "HALT"}, {3, Pass1Abort, "HALT"}}},
    };
    // clang-format on
    for (const auto& c : cases) ExpectDiagnostics(c.source, c.expected);
}

TEST(Diagnostics, CarryTheErrorListsGermanTexts)
{
    const SourceAnalysis analysis = Analyse("L: HALT\nL: HALT\n  .EQU X");
    // Stops here on a wrong count, because the lines below index three entries.
    ASSERT_EQ(analysis.Diagnostics.size(), 3u);
    EXPECT_EQ(analysis.Diagnostics[0].Text, "Mehrfach definiertes Label");
    EXPECT_EQ(analysis.Diagnostics[1].Text, "?????????");
    EXPECT_EQ(analysis.Diagnostics[2].Text, "Fehler in Pass1 --> Abbruch !!!");
    EXPECT_TRUE(analysis.Pass1Aborted);
}

TEST(Diagnostics, FollowTheAssemblerOptions)
{
    OptionSet options;
    options.Trap_opt = true;
    options.ByteOffset = false;
    ExpectDiagnostics("TRAP 1\nLDW R1, 16(R2)", {{2, InvalidValue, "16"}}, options);
}

// Every source the project keeps: the service reports exactly the assemble command's
// errors, in its order, each underlining something on its own line.
TEST(Diagnostics, AgreeWithTheAssembleCommandOnEveryKeptSource)
{
    int sources = 0;
    for (const char* folder : {Q5_GOLDEN_DIR, Q5_EXAMPLES_DIR}) {
        QDirIterator files(QString::fromUtf8(folder), {QStringLiteral("*.asm")}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            SCOPED_TRACE(file.fileName().toStdString());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            const Assembled assembled = AssembleText(text);
            const QStringList lines = text.split(u'\n');
            const SourceAnalysis analysis = AnalyseSource(lines, {});

            std::vector<std::pair<int, int>> reported;
            for (const Diagnostic& d : analysis.Diagnostics) {
                // The assembler's error list is compared without the abort, which it reports
                // through its outcome; that flag has its own check below.
                if (d.Code != Pass1Abort) reported.emplace_back(d.Line, d.Code);
                EXPECT_GE(d.Columns.Start, 0);
                EXPECT_LT(d.Columns.Start, d.Columns.End);
                // End is exclusive, so it may equal the line length: R16 in "MOV R1, R16" covers
                // columns 8 to 11 of 11 characters.
                EXPECT_LE(d.Columns.End, lines[d.Line - 1].size());
            }
            EXPECT_EQ(reported, assembled.Errors());
            EXPECT_EQ(analysis.Pass1Aborted, assembled.Outcome.Pass1Aborted);
            ++sources;
        }
    }
    // Without this count, a wrong folder or an empty one would let the loops pass with nothing
    // compared.
    EXPECT_GT(sources, 5);
}

class DiagnosticsFiles : public TempFolderTest {
protected:
    DiagnosticsFiles() : TempFolderTest("q5-language-") {}
};

TEST_F(DiagnosticsFiles, WriteNoFileWhateverTheOptionsAsk)
{
    const QString previous = QDir::currentPath();
    // A file written under a relative name would land in the temporary folder, where the last
    // check finds it.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_dir.string())));
    OptionSet options;
    options.List_opt = options.ROMRAM_opt = options.Altb = options.simuram = true;
    const SourceAnalysis analysis = Analyse("START: MOVI R1, 5\n HALT", options);
    // Restored before the expectations, so the process does not stay in the temporary folder for
    // later tests.
    QDir::setCurrent(previous);
    EXPECT_TRUE(analysis.Diagnostics.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_dir));
}
