// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/Grader.h"
#include "grading/TestPlan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace q5 {

// What a report covers: the test file, its plan and every submission's result in order.
struct GradingRun {
    QString TestFile;
    const TestPlan& Plan;
    const std::vector<SubmissionResult>& Results;
};

enum class ReportFormat { Csv, Json, Junit, Gradescope, Html };

// The format by the file's extension: .csv, .json, .xml, .html; none for any other. A file named
// results.json, or any .json with gradescope, is Gradescope's results file.
std::optional<ReportFormat> ReportFormatOf(const QString& path, bool gradescope = false);

QByteArray CsvReport(const GradingRun& run);  // one row per submission and case
QByteArray JsonReport(const GradingRun& run);
QByteArray JunitReport(const GradingRun& run);       // a test suite per submission
QByteArray GradescopeReport(const GradingRun& run);  // of the first submission only
QByteArray HtmlReport(const GradingRun& run);        // charts and a row per submission

QByteArray ReportBytes(ReportFormat format, const GradingRun& run);

// Texts every format shares.
QString PointsText(double points);
// The assembler's errors as "FILE:LINE: TEXT", fixture lines as "TESTFILE (fixture):LINE: TEXT".
QStringList AssemblyErrorLines(const GradingRun& run, const SubmissionResult& result);
// Why a submission was not graded, with its errors; empty for a graded one.
QString NotGradedText(const GradingRun& run, const SubmissionResult& result);
// Whether some case expects hints, so runs with the checks and reports them.
bool PlanRunsChecks(const TestPlan& plan);
// A case's hints of the checks, "Prüfhinweis (Zeile 5): TEXT" each; empty for a case run
// without them.
QStringList CheckHintLines(const CaseResult& outcome);
// How many submissions failed each case, in plan order.
std::vector<std::size_t> FailuresByCase(const GradingRun& run);
double MeanPoints(const GradingRun& run);
// How many submissions scored how much, from the most points down: one bin per score
// reached while there are few, else ten equal ranges.
struct ScoreBin {
    QString Label;  // German: "8 Punkte", "6,4 bis 7,2 Punkte"
    std::size_t Count = 0;
};
std::vector<ScoreBin> ScoreDistribution(const GradingRun& run);
// Graded submissions with the same machine code, two or more to a group, in file order.
std::vector<QStringList> IdenticalCode(const GradingRun& run);

}  // namespace q5
