// SPDX-License-Identifier: GPL-3.0-or-later
// q5 test on the example assignment in examples/summe: the reference solution and its
// broken copies, the exit statuses, the usage errors and the three report formats.
#include "cli/Q5Command.h"
#include "tests/core/TempFolder.h"
#include "tests/core/cli/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The command prints a submission's path as it was given or found, so the tests build arguments
// and expected output from these same constants. Q5_EXAMPLES_DIR comes from the build.
const fs::path Assignment = fs::path(Q5_EXAMPLES_DIR) / "summe";
const std::string TestFile = (Assignment / "summe.json").string();
const std::string Submissions = (Assignment / "abgaben").string();

// Has the same form as the paths that a search of the folder Submissions yields, so it serves as
// an argument and as expected text.
std::string Submission(const char* name) { return (Assignment / "abgaben" / name).string(); }

// For the tests that need a folder to write in. Those that only read the examples use TEST under
// other suite names, because GoogleTest does not accept TEST and TEST_F in one suite.
class TestCommand : public TempFolderTest {
protected:
    TestCommand() : TempFolderTest("q5-test-command-") {}

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // The check is an EXPECT because a GoogleTest ASSERT cannot be used in a function that returns
    // a value. A file that does not open is reported and gives an empty array, and the test goes
    // on.
    QByteArray Read(const std::string& name) const
    {
        QFile file(QString::fromStdString(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }

    // Returns the path, so a call can stand directly in an argument list. A folder inside the name
    // has to exist already, since the stream does not create it. Binary mode writes the bytes as
    // given.
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return Path(name);
    }
};

// The fields of a CSV record, quotes resolved; records end in CR LF.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text)
{
    // Starts with one record of one empty field, so back().back() is valid from the first
    // character on and text can be appended without a check.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and a comma or a line end is plain
            // text. "say ""hi"", x" is a single field: say "hi", x. The look ahead must come
            // first, or the first of the two quotes would end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                records.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                records.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // Opens the next field at once, so an empty field at the end of a record is counted
            // too.
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Skips the line feed and opens a record with one empty field. A lone CR or LF does
            // not end a record but lands in the field, where the comparisons in the tests show it.
            ++i;
            records.emplace_back(1);
        } else {
            records.back().back() += c;
        }
    }
    // The last CR LF has opened a record that holds nothing. A report without that CR LF would
    // lose its last real record here, which the tests notice by the number of records.
    records.pop_back();  // after the last CR LF
    return records;
}

}  // namespace

TEST(TestCommandExample, EachSubmissionFailsExactlyItsCases)
{
    // The cases are worth 2 (drei-werte), 1 (leere-liste), 1 (ein-wert), 2 (ueberlauf) and 2 (the
    // hidden one), 8 in all. A program that gets only the empty list right scores 1;
    // emulatorfehler.asm also passes ein-wert and scores 2.
    const struct {
        const char* file;
        ExitStatus status;
        const char* line;  // after "FILE: "
    } cases[] = {
        {"musterloesung.asm", ExitStatus::Success, "8/8 Punkte"},
        {"mit-org.asm", ExitStatus::Success, "8/8 Punkte"},
        {"falsche-ausgabe.asm", ExitStatus::CasesFailed,
         "1/8 Punkte, nicht bestanden: drei-werte, ein-wert, ueberlauf, 1 verborgener Fall"},
        {"endlosschleife.asm", ExitStatus::CasesFailed,
         "1/8 Punkte, nicht bestanden: drei-werte, ein-wert, ueberlauf, 1 verborgener Fall"},
        {"emulatorfehler.asm", ExitStatus::CasesFailed,
         "2/8 Punkte, nicht bestanden: drei-werte, ueberlauf, 1 verborgener Fall"},
        {"assembliert-nicht.asm", ExitStatus::CasesFailed, "0/8 Punkte, assembliert nicht: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = Submission(c.file);
        // One submission per run, the form in which the hidden case is counted but not named.
        const CliRun run = Q5({"test", TestFile, file});
        EXPECT_EQ(run.Status, c.status);
        EXPECT_EQ(run.Err, "");
        // rfind with position 0 can match only at the start, so this is a prefix test; the details
        // that follow the first line are left to other tests.
        EXPECT_EQ(run.Out.rfind(file + ": " + c.line, 0), 0u) << run.Out;
    }
    const CliRun broken = Q5({"test", TestFile, Submission("assembliert-nicht.asm")});
    EXPECT_NE(broken.Out.find("assembliert-nicht.asm:9: , erwartet\n"), std::string::npos) << broken.Out;
}

TEST(TestCommandExample, TheSummaryCountsTheFailuresOfEachCase)
{
    const CliRun run = Q5({"test", TestFile, Submissions});
    EXPECT_EQ(run.Status, ExitStatus::CasesFailed);
    // The mean is (8 + 8 + 2 + 1 + 1 + 0) / 6 = 3.33, printed with a decimal comma. The submission
    // that does not assemble counts as failed in each case, which is why leere-liste, solved by
    // the other five, still shows 1 of 6. With several submissions the hidden case appears by its
    // name, lange-liste.
    const std::string summary = std::string(
                                    "6 Abgaben, im Mittel 3,33 von 8 Punkten\n"
                                    "Punkteverteilung:\n"
                                    "  8 Punkte: 2 Abgaben\n"
                                    "  2 Punkte: 1 Abgabe\n"
                                    "  1 Punkt: 2 Abgaben\n"
                                    "  0 Punkte: 1 Abgabe\n"
                                    "Nicht bestanden je Fall:\n"
                                    "  drei-werte: 4 von 6\n"
                                    "  leere-liste: 1 von 6\n"
                                    "  ein-wert: 3 von 6\n"
                                    "  ueberlauf: 4 von 6\n"
                                    "  lange-liste: 4 von 6\n"
                                    "Zum Nachsehen, kein Urteil:\n"
                                    "  gleicher Maschinencode: ") +
        Submission("mit-org.asm") + ", " + Submission("musterloesung.asm") + "\n";
    ASSERT_GE(run.Out.size(), summary.size());
    // The result lines of the submissions come first and are not compared here, only the end of
    // the output.
    EXPECT_EQ(run.Out.substr(run.Out.size() - summary.size()), summary);
}

TEST_F(TestCommand, OutputAndReportsDoNotDependOnTheJobs)
{
    // One worker against four, with the short and the long form of the option. Submissions may
    // finish in any order with four, so equal bytes in stdout and report mean that results are put
    // in a fixed order before they are written.
    const CliRun one = Q5({"test", "-j", "1", "--report", Path("one.json"), TestFile, Submissions});
    const CliRun four = Q5({"test", "--jobs=4", "--report", Path("four.json"), TestFile, Submissions});
    EXPECT_EQ(one.Out, four.Out);
    EXPECT_EQ(Read("one.json"), Read("four.json"));
}

TEST_F(TestCommand, CsvReportHasARowPerSubmissionAndCase)
{
    ASSERT_EQ(Q5({"test", "--report", Path("r.csv"), TestFile, Submissions}).Status, ExitStatus::CasesFailed);
    const auto records = CsvRecords(Read("r.csv").toStdString());
    // A header and a row for each of the 5 cases of each of the 6 submissions. The one that does
    // not assemble also gets its five rows.
    ASSERT_EQ(records.size(), 1u + 6 * 5);
    EXPECT_EQ(records[0],
              (std::vector<std::string>{"submission", "case", "points", "max_points", "passed", "reasons", "hint"}));
    for (const auto& record : records) EXPECT_EQ(record.size(), 7u);
    // Rows in file order, cases in test-file order: assembliert-nicht comes first.
    EXPECT_EQ(records[1][0], Submission("assembliert-nicht.asm"));
    EXPECT_EQ(records[1][4], "0");
    EXPECT_EQ(records[1][5], "Abgabe assembliert nicht: " + Submission("assembliert-nicht.asm") + ":9: , erwartet");
    EXPECT_EQ(records[1][6], "");  // no hint for a submission that never ran
    // Index 0 is the header and 1 to 5 belong to assembliert-nicht.asm, so 6 is the first case of
    // the next submission.
    const std::vector<std::string>& emulatorError = records[6];
    EXPECT_EQ(emulatorError[0], Submission("emulatorfehler.asm"));
    EXPECT_EQ(emulatorError[1], "drei-werte");
    EXPECT_EQ(emulatorError[2], "0");
    EXPECT_EQ(emulatorError[3], "2");
    // Only the start is compared: further reasons follow in the same field, separated by "; ".
    EXPECT_EQ(emulatorError[5].rfind("Ende: erwartet HALT, war Emulatorfehler: ??? FETCH - Ungerade Adresse -- "
                                     "Adresse= 0x8001 (32769) ???; ",
                                     0),
              0u)
        << emulatorError[5];
    EXPECT_NE(emulatorError[6].find("unverändert"), std::string::npos);
    EXPECT_EQ(records[7][1], "leere-liste");
    EXPECT_EQ(records[7][2], "1");
    EXPECT_EQ(records[7][4], "1");
}

TEST_F(TestCommand, JsonReportHoldsScoresErrorsAndSummary)
{
    // The missing file is a result of its own and not a usage error: the other submissions are
    // graded, the report is written and the status is CasesFailed.
    ASSERT_EQ(Q5({"test", "--report", Path("r.json"), TestFile, Submissions, Path("missing.asm")}).Status,
              ExitStatus::CasesFailed);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(Read("r.json"), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root["title"].toString(), QStringLiteral("Übung 3: Summe einer Liste"));
    EXPECT_EQ(root["maxPoints"].toDouble(), 8);
    // The folder's six files come first, sorted by name, then missing.asm. The indexes below rely
    // on it: 0 assembliert-nicht, 1 emulatorfehler, 2 endlosschleife, 4 mit-org, 5 musterloesung,
    // 6 missing.
    const QJsonArray submissions = root["submissions"].toArray();
    ASSERT_EQ(submissions.size(), 7);

    const QJsonObject broken = submissions[0].toObject();
    EXPECT_EQ(broken["state"].toString(), QStringLiteral("notAssembled"));
    EXPECT_EQ(broken["points"].toDouble(), 0);
    const QJsonObject entry = broken["assemblyErrors"].toArray()[0].toObject();
    EXPECT_EQ(entry["line"].toInt(), 9);
    EXPECT_EQ(entry["text"].toString(), QStringLiteral(", erwartet"));

    const QJsonArray messages = submissions[1]["cases"][0]["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toString(), QStringLiteral("??? FETCH - Ungerade Adresse -- Adresse= 0x8001 (32769) ???"));
    const QJsonObject endless = submissions[2].toObject();
    EXPECT_EQ(endless["points"].toDouble(), 1);
    const QJsonObject firstCase = endless["cases"].toArray()[0].toObject();
    EXPECT_EQ(firstCase["name"].toString(), QStringLiteral("drei-werte"));
    EXPECT_FALSE(firstCase["passed"].toBool());
    // The loop never halts, so the count is the instruction limit itself, the same 20000 that the
    // failure text names.
    EXPECT_EQ(firstCase["instructions"].toDouble(), 20000);
    EXPECT_EQ(firstCase["failures"].toArray()[0].toString(),
              QStringLiteral("Ende: erwartet HALT, war Befehlsgrenze erreicht (20000 Befehle, bei 0x0002, Zeile 7)"));
    EXPECT_TRUE(firstCase["hint"].toString().startsWith(QStringLiteral("R2 soll")));

    EXPECT_EQ(submissions[4].toObject()["points"].toDouble(), 8);
    EXPECT_EQ(submissions[5].toObject()["points"].toDouble(), 8);
    const QJsonObject missing = submissions[6].toObject();
    EXPECT_EQ(missing["state"].toString(), QStringLiteral("unreadable"));
    EXPECT_FALSE(missing["readError"].toString().isEmpty());

    const QJsonObject summary = root["summary"].toObject();
    EXPECT_EQ(summary["submissions"].toDouble(), 7);
    // The same 20 points as without the missing file, now over 7 submissions: an unreadable one
    // counts with 0 points instead of being left out.
    EXPECT_DOUBLE_EQ(summary["meanPoints"].toDouble(), 20.0 / 7);
    const QJsonObject leere = summary["failedByCase"].toArray()[1].toObject();
    EXPECT_EQ(leere["case"].toString(), QStringLiteral("leere-liste"));
    // Both the submission that does not assemble and the one that cannot be read are counted as
    // failing this case.
    EXPECT_EQ(leere["failed"].toDouble(), 2);
}

TEST_F(TestCommand, JunitReportHasASuitePerSubmission)
{
    ASSERT_EQ(Q5({"test", "--report", Path("r.xml"), TestFile, Submissions}).Status, ExitStatus::CasesFailed);
    QXmlStreamReader xml(Read("r.xml"));
    // Holds the numbers a suite states in its attributes and, beside them, the elements really
    // found inside it. The test demands that both agree, since a reader of the report may use
    // either.
    struct Suite {
        QString Name;
        int Tests = 0, Failures = 0, Errors = 0;
        int FailureElements = 0, ErrorElements = 0, Cases = 0;
    };
    std::vector<Suite> suites;
    QXmlStreamAttributes top;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // The root element's totals are kept apart from the suites and compared with the sums over
        // all of them below.
        if (xml.name() == u"testsuites") top = attributes;
        // Fills the first four members; the three counters start at 0 and grow as the elements
        // inside the suite go by.
        if (xml.name() == u"testsuite")
            suites.push_back({attributes.value("name").toString(), attributes.value("tests").toInt(),
                              attributes.value("failures").toInt(), attributes.value("errors").toInt()});
        // A case is inside its suite in the document, so the suite has already been added and
        // back() is the one it belongs to.
        if (xml.name() == u"testcase") ++suites.back().Cases;
        if (xml.name() == u"failure") ++suites.back().FailureElements;
        if (xml.name() == u"error") ++suites.back().ErrorElements;
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // 6 submissions with 5 cases each. The submission that does not assemble gives five errors and
    // no failure, as its cases never ran; cases that ran and went wrong are failures.
    EXPECT_EQ(top.value("tests").toInt(), 30);
    EXPECT_EQ(top.value("failures").toInt(), 4 + 4 + 3 + 0);
    EXPECT_EQ(top.value("errors").toInt(), 5);
    ASSERT_EQ(suites.size(), 6u);
    const struct {
        const char* file;
        int failures, errors;
    } expected[] = {{"assembliert-nicht.asm", 0, 5}, {"emulatorfehler.asm", 3, 0}, {"endlosschleife.asm", 4, 0},
                    {"falsche-ausgabe.asm", 4, 0},   {"mit-org.asm", 0, 0},        {"musterloesung.asm", 0, 0}};
    // The number of suites was asserted to be 6, so the index stays inside the table. The order of
    // the table is the file order.
    for (std::size_t i = 0; i < suites.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(suites[i].Name.toStdString(), Submission(expected[i].file));
        EXPECT_EQ(suites[i].Tests, 5);
        EXPECT_EQ(suites[i].Cases, 5);
        EXPECT_EQ(suites[i].Failures, expected[i].failures);
        EXPECT_EQ(suites[i].FailureElements, expected[i].failures);
        EXPECT_EQ(suites[i].Errors, expected[i].errors);
        EXPECT_EQ(suites[i].ErrorElements, expected[i].errors);
    }
}

// A case name and hint with a quote, a comma and a character outside the basic plane (a
// surrogate pair in the reports' UTF-16) come back out of both reports as they were written.
TEST_F(TestCommand, ReportsKeepQuotesAndCharactersOutsideTheBasicPlane)
{
    const std::string name = "say \"hi\", \xF0\x9F\x98\x80";
    const std::string hint = "R2 \"=\" 1 \xF0\x9D\x84\x9E";
    // A raw string, so the backslashes reach the JSON parser and are resolved there rather than by
    // the C++ compiler.
    const std::string testFile = Write("t.json", R"({"cases": [{"name": "say \"hi\", \ud83d\ude00",
        "hint": "R2 \"=\" 1 \ud834\udd1e", "expect": {"registers": {"R2": 1}}}]})");
    // HALT alone leaves R2 at 0 where the case expects 1. The case has to fail, because the hint
    // is looked for in the failure's text.
    const std::string submission = Write("halt.asm", "        HALT\n");

    ASSERT_EQ(Q5({"test", "--report", Path("r.csv"), testFile, submission}).Status, ExitStatus::CasesFailed);
    const auto records = CsvRecords(Read("r.csv").toStdString());
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[1].size(), 7u);
    EXPECT_EQ(records[1][1], name);
    EXPECT_EQ(records[1][6], hint);

    ASSERT_EQ(Q5({"test", "--report", Path("r.xml"), testFile, submission}).Status, ExitStatus::CasesFailed);
    QXmlStreamReader xml(Read("r.xml"));
    QString caseName, failure;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"testcase") caseName = xml.attributes().value("name").toString();
        // Reads the text up to the closing tag and moves the reader there, with the XML escapes
        // already resolved.
        if (xml.name() == u"failure") failure = xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(caseName.toStdString(), name);
    EXPECT_TRUE(failure.endsWith(QStringLiteral("Hinweis: ") + QString::fromStdString(hint))) << failure.toStdString();
}

TEST_F(TestCommand, UsageAndFileErrorsEndWithStatusTwo)
{
    const std::string bad = Write("bad.json", "{\"cases\": [{\"name\": \"a\",\n  \"limit\": -1}]}");
    const std::string empty = (m_dir / "empty").string();
    fs::create_directories(empty);
    const std::string good = Submission("musterloesung.asm");
    const struct {
        std::vector<std::string> args;
        // Only the start is compared, so a message may go on with details, such as the system's
        // reason after the path of a report that cannot be created.
        std::string err;  // the start of stderr
    } cases[] = {
        {{"test"}, "q5: missing TESTFILE"},
        {{"test", TestFile}, "q5: missing SUBMISSION"},
        {{"test", "-j", "0", TestFile, good}, "q5: invalid value for --jobs: '0'"},
        {{"test", "--jobs=x", TestFile, good}, "q5: invalid value for --jobs: 'x'"},
        {{"test", "--jobs=1025", TestFile, good}, "q5: invalid value for --jobs: '1025' (1 to 1024)"},
        {{"test", "-j", "18446744073709551617", TestFile, good},
         "q5: invalid value for --jobs: '18446744073709551617'"},
        {{"test", "-j4", TestFile, good}, "q5: unknown option '-j4'"},
        {{"test", "--report"}, "q5: option --report needs a value"},
        {{"test", "--bogus", TestFile, good}, "q5: unknown option '--bogus'"},
        {{"test", "--report", Path("r.txt"), TestFile, good},
         "q5: --report: '" + Path("r.txt") + "' does not end in .csv, .json, .xml or .html"},
        {{"test", "--report", TestFile, TestFile, good}, "q5: --report: '" + TestFile + "' is the test file itself"},
        {{"test", bad, good}, bad + ":2:12: cases[0].limit: expected a whole number from 1 to 1000000000\n"},
        {{"test", Path("none.json"), good}, "q5: " + Path("none.json") + ": No such file or directory\n"},
        {{"test", empty, good}, "q5: " + empty + ": Is a directory\n"},
        {{"test", TestFile, empty}, "q5: " + empty + ": no .asm or .zsm files\nq5: no submission to grade\n"},
        {{"test", "--report", Path("no/such/folder/r.csv"), TestFile, good},
         "q5: " + Path("no/such/folder/r.csv") + ": "},
    };
    // Each row must end with UsageOrFile, whether the mistake lies in the options, the test file,
    // the submissions or the report's path. The long number for -j is 2^64 + 1, which would become
    // 1 if it wrapped in 64 bits; the test wants it refused instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliRun run = Q5(c.args);
        EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
        EXPECT_EQ(run.Err.rfind(c.err, 0), 0u) << run.Err;
    }
}

TEST(TestCommandHelp, TheSubcommandIsListed)
{
    // The whole usage line has to appear word for word, so a new option of the command needs a
    // change here as well.
    EXPECT_NE(Q5({"--help"})
                  .Out.find("q5 test [-j N] [--report FILE]... [--format gradescope] [--feedback DIR] [--verbose] "
                            "TESTFILE SUBMISSION..."),
              std::string::npos);
    const CliRun help = Q5({"test", "--help"});
    EXPECT_EQ(help.Status, ExitStatus::Success);
    EXPECT_NE(help.Out.find("--report FILE"), std::string::npos);
}

TEST_F(TestCommand, TheManualsTestFileGradesTheReferenceSolution)
{
    // The complete example in the manual is the <pre> block that opens with "{" in its section.
    QFile manual(QString::fromStdString((fs::path(Q5_EXAMPLES_DIR).parent_path() / "docs" / "index.html").string()));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const std::string html = manual.readAll().toStdString();
    // Each search starts where the last one ended. A search from npos finds nothing, so a missing
    // heading also leaves start at npos and is caught by the assertion below.
    const std::size_t section = html.find("<h2 id=\"bewerten\">");
    const std::size_t start = html.find("<pre>{", section);
    const std::size_t end = html.find("</pre>", start);
    ASSERT_NE(start, std::string::npos);
    // The block has to close before the next heading; otherwise it belongs to another section. The
    // + 1 steps past the section's own heading, which would be found again at once.
    ASSERT_LT(end, html.find("<h2 ", section + 1));
    // Skips the 5 characters of <pre> and keeps the brace. The text is used as it stands, without
    // resolving HTML entities, so an &quot; in the example would reach the JSON parser as it is.
    const std::string testFile = Write("manual.json", html.substr(start + 5, end - start - 5));
    const CliRun run = Q5({"test", testFile, Submission("musterloesung.asm")});
    EXPECT_EQ(run.Status, ExitStatus::Success) << run.Err << run.Out;
    EXPECT_EQ(run.Out.rfind(Submission("musterloesung.asm") + ": 4/4 Punkte\n", 0), 0u) << run.Out;
    // The manual's example must also tell a wrong solution from a right one, not merely load and
    // pass.
    EXPECT_EQ(Q5({"test", testFile, Submission("endlosschleife.asm")}).Status, ExitStatus::CasesFailed);
}

TEST_F(TestCommand, AReportNeverReplacesWhatItGradesNorADevice)
{
    const std::string reference = Submission("musterloesung.asm");
    fs::create_directories(m_dir / "ab");
    const std::string copy = Path("ab/kopie.asm");
    // The submission graded here is a copy, and the original is what it is compared with after the
    // refused runs.
    fs::copy_file(reference, copy);
    // The links end in .json, so their names pass the check of the report's format. What they lead
    // to has to be found by following the link.
    fs::create_symlink(copy, m_dir / "link.json");
    fs::create_symlink("/dev/null", m_dir / "null.json");
    fs::create_symlink(TestFile, m_dir / "test.json");
    // The first two rows reach the same file directly and through a search of its folder, and both
    // must name the file found. The other two lead to the test file and to a device.
    const struct {
        std::string report;
        std::vector<std::string> submissions;
        std::string err;
    } cases[] = {
        {Path("link.json"), {copy}, "q5: --report: '" + Path("link.json") + "' is the submission '" + copy + "'\n"},
        {Path("link.json"),
         {Path("ab")},
         "q5: --report: '" + Path("link.json") + "' is the submission '" + copy + "'\n"},
        {Path("test.json"), {copy}, "q5: --report: '" + Path("test.json") + "' is the test file itself\n"},
        {Path("null.json"), {copy}, "q5: " + Path("null.json") + ": not a regular file, no report is written there\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        std::vector<std::string> args{"test", "--report", c.report, TestFile};
        args.insert(args.end(), c.submissions.begin(), c.submissions.end());
        const CliRun run = Q5(args);
        EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
        // The whole of stderr is compared, so the refusal is the only message.
        EXPECT_EQ(run.Err, c.err);
        EXPECT_EQ(run.Out, "");  // refused before grading
    }
    QFile original(QString::fromStdString(reference));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Still byte for byte the example, so no refused report was written through the link.
    EXPECT_EQ(Read("ab/kopie.asm"), original.readAll());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A link to a report is written through: the link stays, its target is the report.
    Write("old.json", "old");
    // The counterpart to the refusals: here the link leads to an ordinary file that is not part of
    // the grading.
    fs::create_symlink(Path("old.json"), m_dir / "r.json");
    ASSERT_EQ(Q5({"test", "--report", Path("r.json"), TestFile, copy}).Status, ExitStatus::Success);
    EXPECT_TRUE(fs::is_symlink(m_dir / "r.json"));
    // The file held "old" before, so a brace at the start shows that the report took its place.
    EXPECT_TRUE(Read("old.json").startsWith("{"));
}

TEST_F(TestCommand, SeveralReportsOnePerFormat)
{
    const std::string reference = Submission("musterloesung.asm");
    // One grading run feeds all three reports. The checks below look only at how each file begins,
    // which is enough to tell the formats apart.
    const CliRun run = Q5({"test", "--report", Path("r.csv"), "--report", Path("r.json"), "--report", Path("r.xml"),
                           TestFile, reference});
    EXPECT_EQ(run.Status, ExitStatus::Success) << run.Err;
    EXPECT_TRUE(Read("r.csv").startsWith("submission,"));
    EXPECT_TRUE(Read("r.json").startsWith("{"));
    EXPECT_TRUE(Read("r.xml").startsWith("<?xml"));
    // The second .json is refused by its format, although the file names differ.
    const CliRun twice = Q5({"test", "--report", Path("a.json"), "--report", Path("b.json"), TestFile, reference});
    EXPECT_EQ(twice.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(twice.Err,
              "q5: --report: '" + Path("b.json") + "' is the second report of its format (after '" + Path("a.json") +
                  "')\n");
    // The first of the two reports does not exist either: the options are checked as a whole
    // before anything is written.
    EXPECT_FALSE(fs::exists(m_dir / "a.json"));
}

TEST_F(TestCommand, TheFolderSearchNamesWhatItCannotReadAndTakesEachFileOnce)
{
    const std::string reference = Submission("musterloesung.asm");
    fs::create_directories(m_dir / "ab" / "tief");
    fs::copy_file(reference, m_dir / "ab" / "a.asm");
    // A single byte \xfc is not valid UTF-8, so the name has to pass through to the output
    // unchanged. The dot after it ends the hex escape in C++; a letter from a to f would be taken
    // as part of it.
    fs::copy_file(reference, m_dir / "ab" / "tief" / "\xfc.asm");  // no UTF-8 name
    // The length is given because the first byte is a zero, at which a plain C string would end.
    // The name ends in .asm, yet the file must not show up as a submission.
    Write("ab/._a.asm", std::string("\x00\x05\x16\x07", 4));       // AppleDouble, left by an archive
    // The target does not exist. Such a file is reported with 0 points, not passed over, which is
    // why the run ends with CasesFailed.
    fs::create_symlink("weg.asm", m_dir / "ab" / "kaputt.asm");
    fs::create_symlink("..", m_dir / "ab" / "tief" / "schleife");  // a loop
    fs::create_symlink("a.asm", m_dir / "ab" / "b.asm");           // the same file once more
    // ab/a.asm can be reached three ways: in the folder, through the link b.asm and as an argument
    // of its own. It may be graded only once.
    const CliRun run = Q5({"test", TestFile, Path("ab"), Path("ab/a.asm")});
    EXPECT_EQ(run.Status, ExitStatus::CasesFailed);
    EXPECT_EQ(run.Err, "");
    // Sorted by path, one line each. The submission named first is a.asm under its own name, not
    // under that of the link to it.
    const std::string expected = Path("ab/a.asm") + ": 8/8 Punkte\n" + Path("ab/kaputt.asm") +
        ": 0/8 Punkte, nicht lesbar: No such file or directory\n" + Path("ab/tief/\xfc.asm") + ": 8/8 Punkte\n";
    EXPECT_EQ(run.Out.substr(0, expected.size()), expected);
    // Three in all: a.asm, the broken link and the file in tief.
    EXPECT_NE(run.Out.find("\n3 Abgaben"), std::string::npos) << run.Out;
}

TEST_F(TestCommand, PointsHaveAtMostTwoDecimalsAndABound)
{
    // Added as doubles, 0.1 and 0.2 give slightly more than 0.3, so the printed total shows
    // whether it was rounded. The cases expect nothing of the registers or the terminal, and a
    // program that only halts passes them.
    const std::string testFile = Write("p.json", R"({"cases": [
        {"name": "a", "points": 1000000}, {"name": "b", "points": 0.1}, {"name": "c", "points": 0.2}]})");
    const std::string halt = Write("halt.asm", "HALT\n");
    const CliRun run = Q5({"test", "--report", Path("r.json"), testFile, halt});
    EXPECT_EQ(run.Status, ExitStatus::Success) << run.Err;
    EXPECT_EQ(run.Out.rfind(halt + ": 1000000,3/1000000,3 Punkte\n", 0), 0u) << run.Out;
    const QJsonObject root = QJsonDocument::fromJson(Read("r.json")).object();
    EXPECT_DOUBLE_EQ(root["maxPoints"].toDouble(), 1000000.3);
    // A number that a double can hold, but beyond the bound for points, so the test file itself is
    // refused.
    const CliRun huge = Q5({"test", Write("h.json", R"({"cases": [{"name": "a", "points": 1e308}]})"), halt});
    EXPECT_EQ(huge.Status, ExitStatus::UsageOrFile);
}

TEST_F(TestCommand, TheFixtureFollowsTheSubmissionAndItsMistakesAreTheSubmissions)
{
    // Builds a test file around a fixture. The argument is put between the brackets as it is, so
    // it must be a list of JSON strings. The case starts with R1 at 5 and expects 6 in R2, which
    // is what a plus1 that copies R1 and adds 1 leaves.
    const auto testFile = [&](const std::string& name, const std::string& fixture) {
        return Write(name,
                     R"({"cases": [{"name": "a", "registers": {"R1": 5}, "expect": {"registers": {"R2": 6}}}],
            "fixture": [)" +
                         fixture + "]}");
    };
    // This fixture names no address, so the submission may lie at 0 or at $4000 and pass either
    // way.
    const std::string calls = testFile("calls.json", R"("start: JSR plus1", "  HALT")");
    // This one claims address 0 for itself. A submission that also starts at 0 collides with it,
    // and the message has to name the submission's line.
    const std::string atZero = testFile("zero.json", R"("  .ORG 0", "  JSR plus1", "  HALT")");
    // The rows follow the ways a submission can clash with its fixture: the called label is
    // missing, a label is defined twice, both occupy the same address. Where the submission has an
    // error of its own, that error is the one shown on the line.
    const struct {
        std::string testFile;
        std::string source;
        std::string line;  // after "FILE: "
    } cases[] = {
        {calls, ".ORG 0\nplus1: MOV R2, R1\n ADDI R2, 1\n JMP R15\n", "1/1 Punkte"},
        {calls, ".ORG $4000\nplus1: MOV R2, R1\n ADDI R2, 1\n JMP R15\n", "1/1 Punkte"},
        {calls, "plus: MOV R2, R1\n JMP R15\n",
         "0/1 Punkte, assembliert nicht: FILE: Die Abgabe definiert das Label plus1 nicht; der Testrahmen ruft es auf"},
        {calls, "plus: MOV R2\n JMP R15\n", "0/1 Punkte, assembliert nicht: FILE:1: , erwartet"},
        {calls, "plus1: MOV R2, R1\nstart: JMP R15\n",
         "0/1 Punkte, assembliert nicht: FILE:2: Das Label start ist auch im Testrahmen definiert (dort Zeile 1)"},
        {atZero, "  .ORG 0\nplus1: MOV R2, R1 ; R2 = R1\n JMP R15\n",
         "0/1 Punkte, assembliert nicht: FILE:2: Die Abgabe überschreibt den Testrahmen (Zeile 2: plus1: MOV R2, R1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string file = Write("abgabe.asm", c.source);
        const CliRun run = Q5({"test", c.testFile, file});
        std::string line = c.line;
        // FILE in the table stands for the path, which is known only once the file is written. At
        // most one place is replaced.
        if (const std::size_t at = line.find("FILE"); at != std::string::npos) line.replace(at, 4, file);
        // Only the first line is compared, since a run with one submission goes on with its
        // details.
        EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), file + ": " + line);
    }
    // This source has two errors, a missing operand and the wrong label. The result line shows
    // only the first; the report lists both.
    const CliRun listed = Q5({"test", "--report", Path("r.json"), calls, Write("b.asm", "plus: MOV R2\n")});
    const QJsonArray errors =
        QJsonDocument::fromJson(Read("r.json")).object()["submissions"][0]["assemblyErrors"].toArray();
    ASSERT_EQ(errors.size(), 2);  // its own error first
    EXPECT_EQ(errors[0]["line"].toInt(), 1);
    EXPECT_EQ(errors[1]["text"].toString().toStdString(),
              "Die Abgabe definiert das Label plus1 nicht; der Testrahmen ruft es auf");
}

TEST_F(TestCommand, AFixtureThatDoesNotAssembleIsTheTestFilesFault)
{
    const std::string testFile = Write("t.json", R"({"cases": [{"name": "a"}],
        "fixture": ["  JSR summe", "  MOV R1", "  HALT"]})");
    const CliRun run = Q5({"test", "--report", Path("r.json"), testFile, Submission("musterloesung.asm")});
    EXPECT_EQ(run.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(run.Err, testFile + " (fixture):2: , erwartet\n");
    EXPECT_EQ(run.Out, "");
    // Nothing is graded when the fixture is wrong, so no report may be left behind either.
    EXPECT_FALSE(fs::exists(m_dir / "r.json"));
}

TEST(TestCommandExample, OneSubmissionOrVerboseShowsEveryReasonAndHint)
{
    const std::string endless = Submission("endlosschleife.asm");
    // Covers the result line, a whole failed case and the head of the next one. The hint follows
    // the reasons and is indented like them.
    const std::string details = endless +
        ": 1/8 Punkte, nicht bestanden: drei-werte, ein-wert, ueberlauf, 1 verborgener Fall\n"
        "  drei-werte (0 von 2 Punkten):\n"
        "    Ende: erwartet HALT, war Befehlsgrenze erreicht (20000 Befehle, bei 0x0002, Zeile 7)\n"
        "    Terminal: erwartet \"6\\n\", war \"\"\n"
        "    Hinweis: R2 soll die Summe der R3 Wörter ab der Adresse in R1 enthalten; die Liste selbst bleibt "
        "unverändert.\n"
        "  ein-wert (0 von 1 Punkten):\n";
    const CliRun one = Q5({"test", TestFile, endless});
    EXPECT_EQ(one.Out.substr(0, details.size()), details);
    EXPECT_NE(one.Out.find("\n1 Abgabe, im Mittel 1,00 von 8 Punkten\n"), std::string::npos) << one.Out;
    // With two submissions --verbose brings back the details that a single one shows without it,
    // and the text must be the same.
    const CliRun verbose = Q5({"test", "--verbose", TestFile, endless, Submission("musterloesung.asm")});
    EXPECT_EQ(verbose.Out.substr(0, details.size()), details);
    // A hidden case is counted in a student's view, never named or explained.
    EXPECT_NE(one.Out.find("\n  ein verborgener Fall (0 von 2 Punkten)\n1 Abgabe,"), std::string::npos) << one.Out;
    // The summary also replaces the hidden case's name.
    EXPECT_NE(one.Out.find("\n  (verborgen): 1 von 1\n"), std::string::npos);
    // Searched in the whole of stdout, so neither the details nor the summary may carry any of
    // these texts.
    for (const char* secret : {"lange-liste", "1000 Befehle", "5050"})
        EXPECT_EQ(one.Out.find(secret), std::string::npos);
    // Course staff grading many see every name; the reports carry everything.
    const CliRun quiet = Q5({"test", TestFile, endless, Submission("musterloesung.asm")});
    EXPECT_EQ(quiet.Out.substr(0, quiet.Out.find('\n') + 1),
              endless + ": 1/8 Punkte, nicht bestanden: drei-werte, ein-wert, ueberlauf, lange-liste\n");
    EXPECT_EQ(quiet.Out.find("Hinweis"), std::string::npos);
}

TEST(TestCommandExample, TheEchoAssignmentTypesOnceTheProgramIsReady)
{
    // Built here because Submission leads into the folder of the other assignment.
    const fs::path echo = fs::path(Q5_EXAMPLES_DIR) / "echo";
    const std::string reference = (echo / "abgaben" / "musterloesung.asm").string();
    const CliRun run = Q5({"test", (echo / "echo.json").string(), reference});
    EXPECT_EQ(run.Status, ExitStatus::Success) << run.Out << run.Err;
    EXPECT_EQ(run.Out.rfind(reference + ": 3/3 Punkte\n", 0), 0u) << run.Out;
}

TEST_F(TestCommand, ARandomStartStateFailsWhatReliesOnZeroesAndRepeatsFromItsSeed)
{
    // Sums without setting R2 to 0 first: right only on a zeroed machine.
    const std::string zeroed = Write("null.asm",
                                     "summe: CMPEI R3, 0\n BT fertig\n LDW R4, 0(R1)\n ADDU R2, R4\n"
                                     " ADDI R1, 2\n SUBI R3, 1\n BR summe\nfertig: JMP R15\n");
    // The example's own test file is loaded and only its option is changed below, so points and
    // cases stay those of the first run.
    QFile original(QString::fromStdString(TestFile));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(original.readAll()).object();
    // Works on the shared root and keeps the other options. Each call replaces the randomize value
    // that the call before it set, so the order of the calls does not matter.
    const auto withRandomize = [&](const char* name, const QJsonValue& randomize) {
        QJsonObject options = root["options"].toObject();
        options["randomize"] = randomize;
        root["options"] = options;
        return Write(name, QJsonDocument(root).toJson().toStdString());
    };
    // The control run: with zeroed registers the program is right, so the 0 points below come from
    // the random start state alone.
    EXPECT_EQ(Q5({"test", TestFile, zeroed}).Status, ExitStatus::Success);
    const std::string seeded = withRandomize("seeded.json", 7);
    const CliRun one =
        Q5({"test", "-j", "1", "--report", Path("one.json"), seeded, zeroed, Submission("musterloesung.asm")});
    // Even the empty list fails: the loop is left at once and R2 still holds its random start
    // value.
    EXPECT_EQ(one.Out.rfind(zeroed + ": 0/8 Punkte", 0), 0u) << one.Out;
    EXPECT_NE(one.Out.find(Submission("musterloesung.asm") + ": 8/8 Punkte\n"), std::string::npos);
    EXPECT_NE(one.Out.find("\nZufälliger Startzustand aus Startwert 7 (\"randomize\": 7 wiederholt ihn)\n"),
              std::string::npos);
    const CliRun four =
        Q5({"test", "-j", "4", "--report", Path("four.json"), seeded, zeroed, Submission("musterloesung.asm")});
    // The same seed must give the same start states whichever worker runs a submission, so both
    // stdout and the reports are compared between one job and four.
    EXPECT_EQ(one.Out, four.Out);
    EXPECT_EQ(Read("one.json"), Read("four.json"));
    EXPECT_EQ(QJsonDocument::fromJson(Read("one.json")).object()["randomSeed"].toDouble(), 7);

    // A seed of its own is printed; given back, it repeats the run.
    const CliRun own = Q5({"test", "--report", Path("own.json"), withRandomize("own.json.test", true), zeroed});
    const std::size_t at = own.Out.find("Startwert ");
    ASSERT_NE(at, std::string::npos) << own.Out;
    // Skips the 10 characters of "Startwert " and reads up to the first character that is not part
    // of the number. The seed passes through a double, which is exact for whole numbers up to
    // 2^53.
    const double seed = std::stod(own.Out.substr(at + 10));
    Q5({"test", "--report", Path("again.json"), withRandomize("again.json.test", seed), zeroed});
    QJsonObject first = QJsonDocument::fromJson(Read("own.json")).object();
    QJsonObject again = QJsonDocument::fromJson(Read("again.json")).object();
    // The two runs read test files of different names, the one field in which their reports may
    // differ.
    first.remove("testFile");
    again.remove("testFile");
    EXPECT_EQ(first, again);
}

TEST_F(TestCommand, FeedbackFilesAndGradescopesResultsForTheStudent)
{
    const CliRun run = Q5({"test", "--feedback", Path("rueckmeldung"), TestFile, Submissions});
    EXPECT_EQ(run.Status, ExitStatus::CasesFailed) << run.Err;
    // A feedback file is named after the submission's path: the leading slash is dropped, the
    // others become underscores and .txt is added. For example, /x/abgaben/a.asm gives
    // x_abgaben_a.asm.txt, so equal file names from different folders stay apart.
    std::string prefix = Submissions.substr(1);  // the path without its leading slash
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    const QByteArray endless = Read("rueckmeldung/" + prefix + "_endlosschleife.asm.txt");
    EXPECT_TRUE(endless.startsWith(
        "Übung 3: Summe einer Liste\n\n" + QByteArray::fromStdString(Submission("endlosschleife.asm")) +
        ": 1/8 Punkte, nicht bestanden: drei-werte, ein-wert, ueberlauf, 1 verborgener Fall\n"))
        << endless.toStdString();
    EXPECT_TRUE(endless.contains("  leere-liste, bestanden (1 von 1 Punkten)\n"));
    EXPECT_TRUE(endless.contains("    Hinweis: Die Summe wird wie bei ADDU modulo 65536 gebildet.\n"));
    // The feedback is meant for the student, so the hidden case stays unnamed here although six
    // submissions are graded together.
    EXPECT_TRUE(endless.endsWith("  ein verborgener Fall (0 von 2 Punkten)\n"));
    EXPECT_FALSE(endless.contains("lange-liste"));
    EXPECT_TRUE(Read("rueckmeldung/" + prefix + "_assembliert-nicht.asm.txt").contains(":9: , erwartet"));
    // One file for each submission, also for the one that did not assemble, and nothing else in
    // the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "rueckmeldung"), fs::directory_iterator()), 6);

    const CliRun gradescope =
        Q5({"test", "--report", Path("results.json"), TestFile, Submission("endlosschleife.asm")});
    const QJsonObject results = QJsonDocument::fromJson(Read("results.json")).object();
    EXPECT_EQ(results["score"].toDouble(), 1);
    const QJsonArray tests = results["tests"].toArray();
    ASSERT_EQ(tests.size(), 5);
    EXPECT_EQ(tests[1]["status"].toString(), QStringLiteral("passed"));
    EXPECT_TRUE(tests[0]["output"].toString().contains(QStringLiteral("Hinweis: R2 soll")));
    // The hidden case keeps its place and its points but gets a neutral name and an empty output.
    EXPECT_EQ(tests[4]["name"].toString(), QStringLiteral("verborgener Fall 1"));
    EXPECT_EQ(tests[4]["output"].toString(), QString());
    EXPECT_EQ(tests[4]["max_score"].toDouble(), 2);
    // Here --format chooses the same layout for a file of another name.
    const CliRun chosen =
        Q5({"test", "--format", "gradescope", "--report", Path("g.json"), TestFile, Submission("musterloesung.asm")});
    EXPECT_EQ(QJsonDocument::fromJson(Read("g.json")).object()["score"].toDouble(), 8);
    const CliRun many = Q5({"test", "--report", Path("results.json"), TestFile, Submissions});
    // The layout holds the score of a single submission, so a folder of six is refused.
    EXPECT_EQ(many.Status, ExitStatus::UsageOrFile);
    EXPECT_EQ(many.Err, "q5: --report: Gradescope's results.json takes exactly one submission\n");
}

TEST_F(TestCommand, IdenticalMachineCodeIsListedTogether)
{
    // The four programs differ in one respect each: c adds another constant, d does not assemble
    // and so has no code to compare, and e is a in other spelling. Only a and e may form a group.
    const std::string a = Write("a.asm", "plus1: MOV R2, R1 ; eins mehr\n ADDI R2, 1\n JMP R15\n");
    const std::string c = Write("c.asm", "plus1: MOV R2, R1\n ADDI R2, 2\n JMP R15\n");
    const std::string d = Write("d.asm", "plus1: MOV R2\n");
    const std::string testFile = Write("t.json", R"({"cases": [{"name": "a", "registers": {"R1": 5},
        "expect": {"registers": {"R2": 6}}}], "fixture": ["  JSR plus1", "  HALT"]})");
    // The same program in other case, layout and comments.
    const std::string e =
        Write("e.asm", "; anders geschrieben\nplus1:  mov r2,r1\n        addi r2, 1\n        jmp r15\n");
    const CliRun run = Q5({"test", "--report", Path("r.json"), testFile, a, c, d, e});
    EXPECT_NE(run.Out.find("\nZum Nachsehen, kein Urteil:\n  gleicher Maschinencode: " + a + ", " + e + "\n"),
              std::string::npos)
        << run.Out;
    // In its own result line c.asm is followed by a colon. A comma after it would mean that it
    // stands in a list of equal programs.
    EXPECT_EQ(run.Out.find(c + ","), std::string::npos);
    const QJsonArray groups =
        QJsonDocument::fromJson(Read("r.json")).object()["summary"].toObject()["identicalCode"].toArray();
    // One group of two: submissions without a partner are not listed as groups of one.
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].toArray().size(), 2);
}

TEST_F(TestCommand, HtmlReportShowsTheDistributionAndPassRatesOffline)
{
    // The program only halts, so it is a seventh submission that changes the rates below as well
    // as a test of the escaping.
    const std::string odd = Write("<b>&.asm", "HALT\n");  // a name the page must escape
    ASSERT_EQ(Q5({"test", "--report", Path("r.html"), TestFile, Submissions, odd}).Status, ExitStatus::CasesFailed);
    const QString html = QString::fromUtf8(Read("r.html"));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_EQ(html.count(QStringLiteral("<svg ")), 2);  // the distribution and the pass rates
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    // With no script and no src attribute the page needs no other file or connection to be shown.
    EXPECT_FALSE(html.contains(QStringLiteral("src=")));  // nothing fetched
    EXPECT_TRUE(html.contains(QStringLiteral(">8 Punkte</text>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">lange-liste</text>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">71,4 %</text>")));  // leere-liste: 5 of 7 passed
    // One table row for each submission, the six examples and the odd one.
    EXPECT_EQ(html.count(QStringLiteral("<tr><td>")), 7);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;.asm")));
    // Complements the check before it: the escaped form must be the only one in the page.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&")));
}

// Cases that expect the checks' hints: every report lists them; a test file without any
// keeps its reports as they were (the CSV without the column).
TEST_F(TestCommand, EveryReportListsTheHintsOfTheChecks)
{
    const std::string submission = Write("r2.asm", "        MOVI R1, 1\n        ADDU R1, R2\n        HALT\n");
    const std::string testFile = Write("t.json", R"({"cases": [
        {"name": "keine", "expect": {"hints": []}},
        {"name": "eine", "expect": {"hints": [{"check": "unwrittenRegister", "line": 2}]}}]})");
    const std::string hint =
        "Prüfhinweis (Zeile 2): Zeile 2 (0x0002) liest R2, bevor ihm ein Wert zugewiesen wurde (das Register zeigt "
        "\"XXXX\")";
    // A single run writes the four report formats and the feedback, so the expected hint text is
    // the same for all of them.
    const CliRun run = Q5({"test", "--report", Path("r.csv"), "--report", Path("r.json"), "--report", Path("r.xml"),
                           "--report", Path("r.html"), "--feedback", Path("fb"), testFile, submission});
    EXPECT_EQ(run.Status, ExitStatus::CasesFailed) << run.Err;
    EXPECT_NE(run.Out.find("  keine (0 von 1 Punkten):\n    Prüfhinweise: erwartet keine, waren unwrittenRegister in "
                           "Zeile 2\n    " +
                           hint + "\n"),
              std::string::npos)
        << run.Out;

    const auto records = CsvRecords(Read("r.csv").toStdString());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].back(), "check_hints");
    // Row 2 is the case that passed. The hints are listed there too, not only where they made a
    // case fail.
    EXPECT_EQ(records[2].back(), hint);
    const QJsonArray cases = QJsonDocument::fromJson(Read("r.json")).object()["submissions"][0]["cases"].toArray();
    const QJsonObject listed = cases[1]["hints"][0].toObject();
    EXPECT_EQ(listed["check"].toString(), QStringLiteral("unwrittenRegister"));
    EXPECT_EQ(listed["line"].toInt(), 2);
    EXPECT_EQ(listed["address"].toInt(), 2);
    EXPECT_TRUE(listed["text"].toString().startsWith(QStringLiteral("Zeile 2 (0x0002) liest R2")));
    QXmlStreamReader xml(Read("r.xml"));
    QStringList systemOut;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("system-out"))
            systemOut << xml.readElementText();
    // Two elements with the same text, one for each case.
    EXPECT_EQ(systemOut, QStringList(2, QString::fromStdString(hint)));
    EXPECT_TRUE(Read("r.html").contains("<h2>Prüfhinweise</h2>"));
    // Follows the naming rule for feedback files: no leading slash, underscores for the others.
    std::string feedbackName = submission.substr(1);
    std::replace(feedbackName.begin(), feedbackName.end(), '/', '_');
    const QByteArray feedback = Read("fb/" + feedbackName + ".txt");
    EXPECT_TRUE(feedback.contains("  eine, bestanden (1 von 1 Punkten)\n    " + QByteArray::fromStdString(hint) + "\n"))
        << feedback.toStdString();
    Q5({"test", "--format", "gradescope", "--report", Path("g.json"), testFile, submission});
    const QJsonArray tests = QJsonDocument::fromJson(Read("g.json")).object()["tests"].toArray();
    // This case passed, and its output still carries the hint.
    EXPECT_EQ(tests[1]["output"].toString().toStdString(), hint);

    // A test file that expects no hints, run on the same submission. The program would still give
    // rise to one, so the checks below show that the expectation in the test file decides whether
    // the reports mention it.
    const std::string plain = Write("plain.json", R"({"cases": [{"name": "keine"}]})");
    Q5({"test", "--report", Path("p.csv"), "--report", Path("p.json"), "--report", Path("p.html"), plain, submission});
    EXPECT_EQ(CsvRecords(Read("p.csv").toStdString())[0].back(), "hint");
    EXPECT_FALSE(Read("p.json").contains("hints"));
    EXPECT_FALSE(Read("p.html").contains("Prüfhinweise"));
}
