// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Feedback.h"

namespace q5 {

namespace {

// In a student's view a hidden case is only counted, never named.
QString FailedCases(const GradingRun& run, const SubmissionResult& result, bool studentView)
{
    QStringList failed;
    int hidden = 0;
    // Results and plan cases are matched by index, so both lists must have the same order and
    // length.
    for (std::size_t c = 0; c < result.Cases.size(); ++c) {
        if (result.Cases[c].Passed) continue;
        if (studentView && run.Plan.Cases[c].Hidden)
            ++hidden;
        else
            failed << run.Plan.Cases[c].Name;
    }
    // The count comes after the names, wherever the hidden cases stand in the plan: "leer" and two
    // hidden failures give "leer, 2 verborgene Fälle".
    if (hidden == 1) failed << QStringLiteral("1 verborgener Fall");
    if (hidden > 1) failed << QStringLiteral("%1 verborgene Fälle").arg(hidden);
    return failed.join(QStringLiteral(", "));
}

// A case's title and, unless hidden, what is said under it.
QStringList CaseLines(const TestCase& testCase, const CaseResult& outcome)
{
    const QString points = GermanPoints(outcome.Passed ? testCase.Points : 0);
    const QString of = QStringLiteral(" (%1 von %2 Punkten)").arg(points, GermanPoints(testCase.Points));
    const QString title = QStringLiteral("  ") + CaseTitle(testCase);
    // A hidden case still shows its points and whether it passed, but ends without a colon because
    // nothing follows it.
    if (testCase.Hidden) return {title + (outcome.Passed ? QStringLiteral(", bestanden") : QString()) + of};
    // The colon announces the reasons of a failed case. A passed case has none, though check hints
    // may still follow it.
    QStringList lines{title + (outcome.Passed ? QStringLiteral(", bestanden") + of : of + u':')};
    for (const QString& line : CaseDetailLines(testCase, outcome)) lines << QStringLiteral("    ") + line;
    return lines;
}

}  // namespace

QStringList CaseDetailLines(const TestCase& testCase, const CaseResult& outcome)
{
    // CaseLines has already returned for a hidden case; this test keeps the rule for callers that
    // come here directly.
    if (testCase.Hidden) return {};
    QStringList lines = outcome.Failures;
    lines << CheckHintLines(outcome);
    if (!outcome.Passed && !testCase.Hint.isEmpty()) lines << HintLine(testCase);
    return lines;
}

QString CaseTitle(const TestCase& testCase)
{
    return testCase.Hidden ? QStringLiteral("ein verborgener Fall") : testCase.Name;
}

QString HintLine(const TestCase& testCase)
{
    return testCase.Hint.isEmpty() ? QString() : QStringLiteral("Hinweis: ") + testCase.Hint;
}

QString GermanPoints(double points) { return PointsText(points).replace(u'.', u','); }

QString SubmissionLine(const GradingRun& run, const SubmissionResult& result, bool studentView, bool allErrors)
{
    QString line = result.File + QStringLiteral(": ") + GermanPoints(result.Points) + u'/' +
        GermanPoints(MaxPoints(run.Plan)) + QStringLiteral(" Punkte");
    // Returning here keeps the cases out of the line: in an unreadable submission they all count
    // as failed and would be listed as such.
    if (result.State == SubmissionState::Unreadable)
        return line + QStringLiteral(", nicht lesbar: ") + result.ReadError;
    if (result.State == SubmissionState::NotAssembled) {
        const QStringList errors = AssemblyErrorLines(run, result);
        // value(0) gives an empty string for an empty list, where an index would be out of range.
        line += QStringLiteral(", assembliert nicht: ") + errors.value(0);
        // Three errors give "(und 2 weitere)". With allErrors the count is left out, as the caller
        // lists the others through FailureLines.
        if (errors.size() > 1 && !allErrors) line += QStringLiteral(" (und %1 weitere)").arg(errors.size() - 1);
        return line;
    }
    const QString failed = FailedCases(run, result, studentView);
    if (!failed.isEmpty()) line += QStringLiteral(", nicht bestanden: ") + failed;
    return line;
}

QStringList FailureLines(const GradingRun& run, const SubmissionResult& result)
{
    QStringList lines;
    if (result.State == SubmissionState::NotAssembled) {
        const QStringList errors = AssemblyErrorLines(run, result);
        // Starts at 1 because SubmissionLine already carries the first error.
        for (qsizetype i = 1; i < errors.size(); ++i) lines << QStringLiteral("  ") + errors[i];
        return lines;
    }
    // An unreadable submission has nothing to add: its reason is in SubmissionLine.
    if (result.State != SubmissionState::Assembled) return lines;
    for (std::size_t c = 0; c < result.Cases.size(); ++c)
        if (!result.Cases[c].Passed) lines << CaseLines(run.Plan.Cases[c], result.Cases[c]);
    return lines;
}

QString FeedbackText(const GradingRun& run, const SubmissionResult& result)
{
    QStringList lines;
    if (!run.Plan.Title.isEmpty()) lines << run.Plan.Title << QString();
    // Student view, so hidden cases are counted; allErrors, because FailureLines below writes out
    // the further errors.
    lines << SubmissionLine(run, result, true, true);
    if (result.State == SubmissionState::Assembled) {
        for (std::size_t c = 0; c < result.Cases.size(); ++c) lines << CaseLines(run.Plan.Cases[c], result.Cases[c]);
    } else {
        lines << FailureLines(run, result);
    }
    // join puts line feeds between lines only, so the last one is added here.
    return lines.join(u'\n') + u'\n';
}

}  // namespace q5
