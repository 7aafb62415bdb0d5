#include "cli/TestOutput.h"

#include "cli/OutputLine.h"

using namespace q5;

namespace {

QString GermanPoints(double points) { return PointsText(points).replace(u'.', u','); }

QString Submissions(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 Abgabe") : QStringLiteral("%1 Abgaben").arg(count);
}

// In a student's view a hidden case is only counted, never named.
QString FailedCases(const GradingRun& run, const SubmissionResult& result, bool studentView)
{
    QStringList failed;
    int hidden = 0;
    for (std::size_t c = 0; c < result.Cases.size(); ++c) {
        if (result.Cases[c].Passed) continue;
        if (studentView && run.Plan.Cases[c].Hidden)
            ++hidden;
        else
            failed << run.Plan.Cases[c].Name;
    }
    if (hidden == 1) failed << QStringLiteral("1 verborgener Fall");
    if (hidden > 1) failed << QStringLiteral("%1 verborgene Fälle").arg(hidden);
    return failed.join(QStringLiteral(", "));
}

QString SubmissionLine(const GradingRun& run, const SubmissionResult& result, bool details)
{
    QString line = result.File + QStringLiteral(": ") + GermanPoints(result.Points) + u'/' +
        GermanPoints(MaxPoints(run.Plan)) + QStringLiteral(" Punkte");
    if (result.State == SubmissionState::Unreadable)
        return line + QStringLiteral(", nicht lesbar: ") + result.ReadError;
    if (result.State == SubmissionState::NotAssembled) {
        const QStringList errors = AssemblyErrorLines(run, result);
        line += QStringLiteral(", assembliert nicht: ") + errors.value(0);
        if (errors.size() > 1 && !details) line += QStringLiteral(" (und %1 weitere)").arg(errors.size() - 1);
        return line;
    }
    const QString failed = FailedCases(run, result, details);
    if (!failed.isEmpty()) line += QStringLiteral(", nicht bestanden: ") + failed;
    return line;
}

}  // namespace

void WriteSubmissionLines(const GradingRun& run, const SubmissionResult& result, bool details, std::ostream& out)
{
    WriteNamesLine(out, SubmissionLine(run, result, details));
    if (!details) return;
    if (result.State == SubmissionState::NotAssembled) {
        const QStringList errors = AssemblyErrorLines(run, result);
        for (qsizetype i = 1; i < errors.size(); ++i) WriteNamesLine(out, QStringLiteral("  ") + errors[i]);
        return;
    }
    if (result.State != SubmissionState::Assembled) return;
    for (std::size_t c = 0; c < result.Cases.size(); ++c) {
        const CaseResult& outcome = result.Cases[c];
        if (outcome.Passed) continue;
        const TestCase& testCase = run.Plan.Cases[c];
        if (testCase.Hidden) {
            WriteNamesLine(
                out, QStringLiteral("  ein verborgener Fall (0 von %1 Punkten)").arg(GermanPoints(testCase.Points)));
            continue;
        }
        WriteNamesLine(out,
                       QStringLiteral("  %1 (0 von %2 Punkten):").arg(testCase.Name, GermanPoints(testCase.Points)));
        for (const QString& failure : outcome.Failures) WriteNamesLine(out, QStringLiteral("    ") + failure);
        if (!testCase.Hint.isEmpty()) WriteNamesLine(out, QStringLiteral("    Hinweis: ") + testCase.Hint);
    }
}

void WriteSummary(const GradingRun& run, bool studentView, std::ostream& out)
{
    const std::size_t count = run.Results.size();
    WriteNamesLine(
        out,
        QStringLiteral("%1, im Mittel %2 von %3 Punkten")
            .arg(Submissions(count))
            .arg(QString::number(MeanPoints(run), 'f', 2).replace(u'.', u','), GermanPoints(MaxPoints(run.Plan))));
    if (run.Plan.RandomSeed)
        WriteNamesLine(out,
                       QStringLiteral("Zufälliger Startzustand aus Startwert %1 (\"randomize\": %1 wiederholt ihn)")
                           .arg(*run.Plan.RandomSeed));
    const std::vector<std::size_t> failed = FailuresByCase(run);
    WriteNamesLine(out, QStringLiteral("Nicht bestanden je Fall:"));
    for (std::size_t c = 0; c < failed.size(); ++c) {
        const QString name =
            studentView && run.Plan.Cases[c].Hidden ? QStringLiteral("(verborgen)") : run.Plan.Cases[c].Name;
        WriteNamesLine(out, QStringLiteral("  %1: %2 von %3").arg(name).arg(failed[c]).arg(count));
    }
}
