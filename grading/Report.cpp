// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Report.h"

#include <algorithm>

#include <QFileInfo>
#include <QHash>

#include <functional>
#include <map>

namespace q5 {

// Holds what the report formats share: the choice of format by file name, the dispatch to its
// writer, and the texts and figures that several reports need. The helpers only read the finished
// GradingRun and keep no state, so they can be called in any order. Those that work by case use
// the plan's index for the results too, so both lists must have the same order.
std::optional<ReportFormat> ReportFormatOf(const QString& path, bool gradescope)
{
    const QFileInfo file(path);
    // Only the suffix ignores case. "RESULTS.JSON" is therefore plain JSON unless gradescope is
    // set, since the name itself is compared exactly.
    const QString suffix = file.suffix().toLower();
    if (suffix == u"csv") return ReportFormat::Csv;
    if (suffix == u"json")
        return gradescope || file.fileName() == u"results.json" ? ReportFormat::Gradescope : ReportFormat::Json;
    if (suffix == u"xml") return ReportFormat::Junit;
    if (suffix == u"html" || suffix == u"htm") return ReportFormat::Html;
    return std::nullopt;
}

QByteArray ReportBytes(ReportFormat format, const GradingRun& run)
{
    switch (format) {
    case ReportFormat::Csv: return CsvReport(run);
    case ReportFormat::Json: return JsonReport(run);
    case ReportFormat::Gradescope: return GradescopeReport(run);
    case ReportFormat::Html: return HtmlReport(run);
    case ReportFormat::Junit: break;
    }
    return JunitReport(run);
}

// Two decimals at most, as the test file gives them: "7.5", never "7.500000001" or "1e+12".
QString PointsText(double points)
{
    // Zeros are removed up to the decimal point, then the point itself: "7.50" becomes "7.5" and
    // "10.00" becomes "10". The point must still be there during the first step, or the zero of 10
    // would go too.
    QString text = QString::number(points, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

QStringList AssemblyErrorLines(const GradingRun& run, const SubmissionResult& result)
{
    QStringList lines;
    for (const SubmissionError& error : result.Errors) {
        // An error in the fixture is charged to the test file, not to the student's. A line number
        // of 0 or less is left out: "a.asm:12: ..." against "a.asm: ...".
        const QString file = error.InFixture ? run.TestFile + QStringLiteral(" (fixture)") : result.File;
        const QString line = error.Line > 0 ? u':' + QString::number(error.Line) : QString();
        lines << file + line + QStringLiteral(": ") + error.Text;
    }
    if (result.Pass1Aborted) lines << QStringLiteral("Fehler in Pass1 --> Abbruch !!!");
    return lines;
}

bool PlanRunsChecks(const TestPlan& plan)
{
    return std::any_of(plan.Cases.begin(), plan.Cases.end(),
                       [](const TestCase& testCase) { return testCase.Expect.Hints.has_value(); });
}

QStringList CheckHintLines(const CaseResult& outcome)
{
    QStringList lines;
    if (!outcome.Hints) return lines;
    for (const CheckHint& hint : *outcome.Hints)
        lines << (hint.Line == NoLine ? QStringLiteral("Prüfhinweis: ")
                                      : QStringLiteral("Prüfhinweis (Zeile %1): ").arg(hint.Line)) +
                hint.Text;
    return lines;
}

// The empty string means graded, and callers such as HtmlReport test for it.
QString NotGradedText(const GradingRun& run, const SubmissionResult& result)
{
    switch (result.State) {
    case SubmissionState::Assembled: return QString();
    case SubmissionState::Unreadable: return QStringLiteral("Abgabe nicht lesbar: ") + result.ReadError;
    case SubmissionState::NotAssembled: break;
    }
    return QStringLiteral("Abgabe assembliert nicht: ") + AssemblyErrorLines(run, result).join(QStringLiteral("; "));
}

// Sized by the plan, so a run without results still gives a zero for every case.
std::vector<std::size_t> FailuresByCase(const GradingRun& run)
{
    std::vector<std::size_t> failed(run.Plan.Cases.size());
    for (const SubmissionResult& result : run.Results)
        for (std::size_t c = 0; c < result.Cases.size(); ++c)
            if (!result.Cases[c].Passed) ++failed[c];
    return failed;
}

double MeanPoints(const GradingRun& run)
{
    if (run.Results.empty()) return 0;
    double total = 0;
    for (const SubmissionResult& result : run.Results) total += result.Points;
    return total / double(run.Results.size());
}

std::vector<ScoreBin> ScoreDistribution(const GradingRun& run)
{
    constexpr std::size_t MostBins = 12;
    const auto german = [](double points) { return PointsText(points).replace(u'.', u','); };
    // Sorted from the highest score down, which is also the order of the bins returned.
    std::map<double, std::size_t, std::greater<>> scores;
    for (const SubmissionResult& result : run.Results) ++scores[result.Points];
    std::vector<ScoreBin> bins;
    // With up to 12 different scores each gets its own bin with its exact value. Beyond that, ten
    // ranges of equal width are used.
    if (scores.size() <= MostBins) {
        for (const auto& [points, count] : scores)
            bins.push_back(
                {german(points) + (points == 1 ? QStringLiteral(" Punkt") : QStringLiteral(" Punkte")), count});
        return bins;
    }
    const double most = MaxPoints(run.Plan);
    const double width = most / 10;
    for (int i = 9; i >= 0; --i) {
        ScoreBin bin{QStringLiteral("%1 bis %2 Punkte").arg(german(width * i), german(width * (i + 1)))};
        for (const auto& [points, count] : scores) {
            // A score on a boundary belongs to the upper range: of 20 points the width is 2, so
            // 7.5 falls in "6 bis 8" and 8 in "8 bis 10". Full marks would give index 10 and are
            // held in the last range by the cap.
            const int index = std::min(9, int(points / width));
            if (index == i) bin.Count += count;
        }
        // Empty ranges are kept, so the chart shows gaps in the distribution.
        bins.push_back(bin);
    }
    return bins;
}

std::vector<QStringList> IdenticalCode(const GradingRun& run)
{
    std::vector<QStringList> groups;
    // Holds indexes rather than pointers, because the vector may move its elements as it grows.
    QHash<QByteArray, std::size_t> groupOf;
    for (const SubmissionResult& result : run.Results) {
        // Submissions that were not graded have no digest. Without this line they would all form
        // one group of equal code.
        if (result.CodeDigest.isEmpty()) continue;
        if (!groupOf.contains(result.CodeDigest)) {
            groupOf.insert(result.CodeDigest, groups.size());
            groups.emplace_back();
        }
        groups[groupOf.value(result.CodeDigest)] << result.File;
    }
    // Single files are removed only after the loop, since erasing earlier would shift the indexes
    // in groupOf.
    std::erase_if(groups, [](const QStringList& group) { return group.size() < 2; });
    return groups;
}

}  // namespace q5
