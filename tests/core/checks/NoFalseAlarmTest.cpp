// SPDX-License-Identifier: GPL-3.0-or-later
// Every example, every golden source and every correct submission of the example
// assignments runs with the checks on and gives no hint: a hint on a correct program would
// teach the wrong lesson.
#include "grading/Grader.h"
#include "grading/TestFileReader.h"
#include "tests/core/TempFolder.h"
#include "tests/core/cli/GoldenCase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Text bytes of an assembler case that the run executes as instructions: its hint is right.
const std::vector<std::string> RunsItsData = {"windows"};

// The case's q5 run lines with --checks, or one run of its source where it has none.
GoldenCase WithChecks(GoldenCase goldenCase)
{
    bool anyRun = false;
    for (std::vector<std::string>& command : goldenCase.Commands) {
        if (command.empty() || command.front() != "run") continue;
        command.insert(command.begin() + 1, "--checks");
        anyRun = true;
    }
    if (!anyRun && !goldenCase.Source.empty())
        goldenCase.Commands = {{"run", "--checks", "--max-steps", "100000", goldenCase.SourceInWork.string()}};
    return goldenCase;
}

class NoFalseAlarm : public TempFolderTest {
protected:
    NoFalseAlarm() : TempFolderTest("q5-checks-alarm-") {}

    void ExpectNoHint(const std::vector<GoldenCase>& cases)
    {
        for (const GoldenCase& goldenCase : cases) {
            if (std::find(RunsItsData.begin(), RunsItsData.end(), goldenCase.Name) != RunsItsData.end()) continue;
            SCOPED_TRACE(goldenCase.Name);
            const fs::path work = m_dir / goldenCase.Name;
            fs::create_directories(work);
            const auto produced = RunGoldenCase(WithChecks(goldenCase), work);
            EXPECT_EQ(produced.at("stderr").find("Hinweis: "), std::string::npos) << produced.at("stderr");
        }
    }
};

TEST_F(NoFalseAlarm, Examples) { ExpectNoHint(ExampleCases(Q5_EXAMPLES_DIR, Q5_GOLDEN_DIR)); }

TEST_F(NoFalseAlarm, GoldenSources) { ExpectNoHint(FolderCases(Q5_GOLDEN_DIR)); }

std::vector<q5::SubmissionResult> Graded(const QByteArray& testFile, const QStringList& files)
{
    const q5::TestFileRead read = q5::ParseTestFile(testFile, QStringLiteral("t.json"));
    EXPECT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    std::vector<q5::SubmissionResult> results;
    q5::GradeSubmissions(read.Plan, files, 2, [&](q5::SubmissionResult&& result) { results.push_back(result); });
    return results;
}

// Each assignment's test file with "hints": [] in every case: the submissions that score
// full points without it must score them with it, as q5 test runs them (start values,
// fixture, typed keys, clock).
TEST(NoFalseAlarmInGrading, CorrectSubmissionsOfTheExampleAssignments)
{
    for (const char* assignment : {"summe", "echo"}) {
        SCOPED_TRACE(assignment);
        const fs::path folder = fs::path(Q5_EXAMPLES_DIR) / assignment;
        QFile file(QString::fromStdString((folder / (std::string(assignment) + ".json")).string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        QStringList files;
        for (const auto& entry : fs::directory_iterator(folder / "abgaben"))
            if (entry.path().extension() == ".asm") files << QString::fromStdString(entry.path().string());
        files.sort();

        QStringList correct;
        for (const q5::SubmissionResult& result : Graded(original, files))
            if (result.State == q5::SubmissionState::Assembled &&
                std::all_of(result.Cases.begin(), result.Cases.end(), [](const q5::CaseResult& c) { return c.Passed; }))
                correct << result.File;
        ASSERT_FALSE(correct.isEmpty());

        QJsonObject root = QJsonDocument::fromJson(original).object();
        QJsonArray cases = root["cases"].toArray();
        for (qsizetype i = 0; i < cases.size(); ++i) {
            QJsonObject testCase = cases[i].toObject();
            QJsonObject expect = testCase["expect"].toObject();
            expect["hints"] = QJsonArray();
            testCase["expect"] = expect;
            cases[i] = testCase;
        }
        root["cases"] = cases;
        for (const q5::SubmissionResult& result : Graded(QJsonDocument(root).toJson(), correct)) {
            SCOPED_TRACE(result.File.toStdString());
            for (const q5::CaseResult& outcome : result.Cases) {
                EXPECT_TRUE(outcome.Passed) << outcome.Failures.join(u'\n').toStdString();
                ASSERT_TRUE(outcome.Hints.has_value());
                for (const q5::CheckHint& hint : *outcome.Hints) ADD_FAILURE() << hint.Text.toStdString();
            }
        }
    }
}

}  // namespace
