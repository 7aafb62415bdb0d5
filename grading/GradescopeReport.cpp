// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Feedback.h"
#include "grading/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace q5 {

// The results.json an autograder on Gradescope writes: the score, one test per case with
// the student's texts, hidden cases only as passed or failed. One submission only.
QByteArray GradescopeReport(const GradingRun& run)
{
    // A run without results gives an empty JSON object, because front() on an empty vector would
    // be undefined behaviour.
    QJsonObject root;
    if (run.Results.empty()) return QJsonDocument(root).toJson();
    const SubmissionResult& result = run.Results.front();
    QJsonArray tests;
    int hidden = 0;
    // One index serves both the plan and the result. This relies on Cases holding an entry for
    // every planned case in plan order, even when the submission was not graded.
    for (std::size_t c = 0; c < run.Plan.Cases.size(); ++c) {
        const TestCase& testCase = run.Plan.Cases[c];
        const CaseResult& outcome = result.Cases[c];
        QStringList output;
        // A submission that was not graded shows the same reason under each visible case. The
        // case's own hint is left out then, since it would explain a failure that never happened.
        if (!testCase.Hidden && !outcome.Passed) {
            output =
                result.State == SubmissionState::Assembled ? outcome.Failures : QStringList{NotGradedText(run, result)};
            if (!testCase.Hint.isEmpty() && result.State == SubmissionState::Assembled)
                output << QStringLiteral("Hinweis: ") + testCase.Hint;
        }
        // Check hints are added to passed cases too, but not to hidden ones.
        if (!testCase.Hidden) output << CheckHintLines(outcome);
        // The counter advances only on hidden cases: for visible, hidden, visible, hidden the
        // names end in 1 and 2, and the real names stay out.
        tests.append(QJsonObject{
            {QStringLiteral("name"),
             testCase.Hidden ? QStringLiteral("verborgener Fall %1").arg(++hidden) : testCase.Name},
            {QStringLiteral("score"), outcome.Passed ? testCase.Points : 0},
            {QStringLiteral("max_score"), testCase.Points},
            {QStringLiteral("status"), outcome.Passed ? QStringLiteral("passed") : QStringLiteral("failed")},
            {QStringLiteral("output"), output.join(u'\n')},
            {QStringLiteral("visibility"), QStringLiteral("visible")}});
    }
    root.insert(QStringLiteral("score"), result.Points);
    root.insert(QStringLiteral("output"), SubmissionLine(run, result, true, true));
    root.insert(QStringLiteral("visibility"), QStringLiteral("visible"));
    root.insert(QStringLiteral("tests"), tests);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace q5
