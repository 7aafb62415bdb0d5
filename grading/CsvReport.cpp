// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Report.h"

namespace q5 {

namespace {

// RFC 4180: a field with a comma, quote or line break is quoted, quotes doubled.
QString Field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
    QString quoted = text;
    // For example, a"b comes out as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

QByteArray CsvReport(const GradingRun& run)
{
    // The column of the checks' hints only where a case runs them: other reports stay as they were.
    const bool checks = PlanRunsChecks(run.Plan);
    QString text = QStringLiteral("submission,case,points,max_points,passed,reasons,hint") +
        (checks ? QStringLiteral(",check_hints\r\n") : QStringLiteral("\r\n"));
    for (const SubmissionResult& result : run.Results) {
        const QString notGraded = NotGradedText(run, result);
        for (std::size_t c = 0; c < run.Plan.Cases.size(); ++c) {
            const TestCase& testCase = run.Plan.Cases[c];
            const CaseResult& outcome = result.Cases[c];
            const QString reasons = notGraded.isEmpty() ? outcome.Failures.join(QStringLiteral("; ")) : notGraded;
            QStringList row = {Field(result.File),
                               Field(testCase.Name),
                               PointsText(outcome.Passed ? testCase.Points : 0),
                               PointsText(testCase.Points),
                               outcome.Passed ? QStringLiteral("1") : QStringLiteral("0"),
                               Field(reasons),
                               Field(outcome.Passed || !notGraded.isEmpty() ? QString() : testCase.Hint)};
            if (checks) row << Field(CheckHintLines(outcome).join(QStringLiteral("; ")));
            text += row.join(u',') + QStringLiteral("\r\n");
        }
    }
    return text.toUtf8();
}

}  // namespace q5
