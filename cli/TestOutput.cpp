// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TestOutput.h"

#include "cli/OutputLine.h"
#include "grading/Feedback.h"

using namespace q5;

namespace {

// Prints the German result lines of graded submissions to a stream: one line per submission, with
// its failures below on request, then a summary of the count, the mean, the score distribution,
// the failures of each case and groups of equal machine code. The figures come from the grading
// functions; the code here only puts them into words and sends each line out through
// WriteNamesLine.
QString Submissions(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 Abgabe") : QStringLiteral("%1 Abgaben").arg(count);
}

}  // namespace

void WriteSubmissionLines(const GradingRun& run, const SubmissionResult& result, bool details, std::ostream& out)
{
    WriteNamesLine(out, SubmissionLine(run, result, details, details));
    if (!details) return;
    for (const QString& line : FailureLines(run, result)) WriteNamesLine(out, line);
}

void WriteSummary(const GradingRun& run, bool studentView, std::ostream& out)
{
    const std::size_t count = run.Results.size();
    // QString::number writes a decimal point whatever the locale, so the comma is put in by hand:
    // a mean of 7.5 is printed as 7,50.
    WriteNamesLine(
        out,
        QStringLiteral("%1, im Mittel %2 von %3 Punkten")
            .arg(Submissions(count))
            .arg(QString::number(MeanPoints(run), 'f', 2).replace(u'.', u','), GermanPoints(MaxPoints(run.Plan))));
    WriteNamesLine(out, QStringLiteral("Punkteverteilung:"));
    for (const ScoreBin& bin : ScoreDistribution(run))
        WriteNamesLine(out, QStringLiteral("  %1: %2").arg(bin.Label, Submissions(bin.Count)));
    // The seed is optional and has a line only when the plan holds one; the single arg call fills
    // both places marked %1.
    if (run.Plan.RandomSeed)
        WriteNamesLine(out,
                       QStringLiteral("Zufälliger Startzustand aus Startwert %1 (\"randomize\": %1 wiederholt ihn)")
                           .arg(*run.Plan.RandomSeed));
    const std::vector<std::size_t> failed = FailuresByCase(run);
    WriteNamesLine(out, QStringLiteral("Nicht bestanden je Fall:"));
    // The counts run parallel to Plan.Cases, so c picks both the failures and the case they belong
    // to.
    for (std::size_t c = 0; c < failed.size(); ++c) {
        // In the student's view a hidden case keeps its line and its count; only the name is
        // replaced.
        const QString name =
            studentView && run.Plan.Cases[c].Hidden ? QStringLiteral("(verborgen)") : run.Plan.Cases[c].Name;
        WriteNamesLine(out, QStringLiteral("  %1: %2 von %3").arg(name).arg(failed[c]).arg(count));
    }
    // A hint for staff to look at, never a verdict: say so where it is printed.
    const std::vector<QStringList> identical = IdenticalCode(run);
    // The heading appears only when at least one group follows.
    if (!identical.empty()) WriteNamesLine(out, QStringLiteral("Zum Nachsehen, kein Urteil:"));
    for (const QStringList& group : identical)
        WriteNamesLine(out, QStringLiteral("  gleicher Maschinencode: ") + group.join(QStringLiteral(", ")));
}
