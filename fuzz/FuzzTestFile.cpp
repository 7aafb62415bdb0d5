// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to q5 test's test-file reader. A file it accepts is graded: its
// fixture's lines are the submission too, each case runs (limit cut to keep inputs fast) and
// all three reports are built; the JSON and JUnit reports must read back as well-formed. A
// file whose cases are short is also graded by the q5 command itself in a work folder: a
// folder search (a link loop, an AppleDouble file, a link to nothing), every report and the
// feedback files.
#include "cli/Q5Command.h"
#include "fuzz/WorkFolder.h"
#include "grading/CaseRun.h"
#include "grading/Fixture.h"
#include "grading/Report.h"
#include "grading/TestFileReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>

using namespace q5;

namespace {

constexpr std::uint64_t FuzzCaseLimit = 20000;
// The q5 command runs a test file only when all its cases together stay below this.
constexpr std::uint64_t CommandStepLimit = 100000;

bool WellFormedJson(const QByteArray& bytes)
{
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError;
}

bool WellFormedXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) xml.readNext();
    return !xml.hasError();
}

QByteArray ReadBack(const char* name)
{
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) __builtin_trap();
    return file.readAll();
}

void GradeWithTheCommand(const QByteArray& text, const TestPlan& plan)
{
    std::uint64_t steps = 0;
    for (const TestCase& testCase : plan.Cases) steps += testCase.Limit;
    if (steps > CommandStepLimit) return;
    const InWorkFolder folder;
    namespace fs = std::filesystem;
    const QByteArray source = plan.Fixture.join(u'\n').toUtf8();
    fs::create_directories("ab/tief");
    if (!WriteFile("t.json", reinterpret_cast<const std::uint8_t*>(text.constData()), std::size_t(text.size())) ||
        !WriteFile("ab/a.asm", reinterpret_cast<const std::uint8_t*>(source.constData()), std::size_t(source.size())) ||
        !WriteFile("ab/._a.asm", reinterpret_cast<const std::uint8_t*>("\0\5\26\7"), 4))
        __builtin_trap();
    std::error_code ignored;
    fs::create_symlink("..", "ab/tief/zurueck", ignored);
    fs::create_symlink("weg.asm", "ab/kaputt.asm", ignored);
    std::ostringstream out, err;
    const ExitStatus status = RunQ5({"test", "-j", "2", "--report", "r.json", "--report", "r.csv", "--report", "r.xml",
                                     "--report", "r.html", "--feedback", "rueckmeldung", "t.json", "ab"},
                                    out, err);
    if (status == ExitStatus::UsageOrFile) {
        if (FixtureFaults(plan).empty()) __builtin_trap();  // the only reason left for status 2
        return;
    }
    if (status != ExitStatus::CasesFailed) __builtin_trap();  // the link to nothing is never graded
    if (!WellFormedJson(ReadBack("r.json")) || !WellFormedXml(ReadBack("r.xml"))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TestFileRead read = ParseTestFile(text, QStringLiteral("t.json"));
    if (!read.Error.isEmpty()) {
        if (!read.Error.startsWith(QStringLiteral("t.json:"))) __builtin_trap();
        return 0;
    }
    TestPlan& plan = read.Plan;
    if (plan.Cases.empty()) __builtin_trap();
    GradeWithTheCommand(text, plan);

    FixtureFaults(plan);
    const QStringList lines = plan.Fixture.isEmpty() ? QStringList{QStringLiteral("HALT")} : plan.Fixture;
    const AssembledSubmission submission = AssembleSubmissionLines(lines, QStringLiteral("fixture\x01.asm"), plan);
    SubmissionResult result;
    result.File = QStringLiteral("fixture\x01.asm");  // a control character the XML report must not carry
    result.State = submission.State;
    result.Errors = submission.Errors;
    result.Pass1Aborted = submission.Pass1Aborted;
    for (TestCase& testCase : plan.Cases) {
        testCase.Limit = std::min(testCase.Limit, FuzzCaseLimit);
        CaseResult outcome;
        if (result.State == SubmissionState::Assembled) {
            const QRegularExpression pattern(testCase.Expect.TerminalPattern.value_or(QString()));
            outcome = RunCase(plan, testCase, submission, testCase.Expect.TerminalPattern ? &pattern : nullptr);
            if (outcome.Instructions > testCase.Limit) __builtin_trap();
        } else {
            outcome.Failures << QStringLiteral("Abgabe assembliert nicht");
        }
        result.Cases.push_back(outcome);
    }

    const std::vector<SubmissionResult> results{result};
    const GradingRun run{QStringLiteral("t.json"), plan, results};
    CsvReport(run);
    if (!WellFormedJson(JsonReport(run)) || !WellFormedXml(JunitReport(run))) __builtin_trap();
    return 0;
}
