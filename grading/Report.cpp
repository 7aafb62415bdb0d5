/*
 * Picks a report format from a file name, writes the finished report, and supplies the texts and
 * statistics that the formats share. Each format function returns the whole report as bytes, so
 * nothing touches the disk until the content is complete. The helpers only read the run, and the
 * formats use the text for ungraded submissions so that they give the same reason.
 */
#include "grading/Report.h"

#include <QFileInfo>
#include <QSaveFile>

namespace q5 {

std::optional<ReportFormat> ReportFormatOf(const QString& path)
{
    // Only the last suffix counts, in any case: run.v2.CSV is a CSV report.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv") return ReportFormat::Csv;
    if (suffix == u"json") return ReportFormat::Json;
    if (suffix == u"xml") return ReportFormat::Junit;
    return std::nullopt;
}

QString WriteReport(const QString& path, ReportFormat format, const GradingRun& run)
{
    const QByteArray bytes = format == ReportFormat::Csv ? CsvReport(run)
        : format == ReportFormat::Json                   ? JsonReport(run)
                                                         : JunitReport(run);
    // Written whole or not at all: a platform must never import half a report.
    QSaveFile file(path);
    // The checks stop at the first failure, so commit, which puts the file in place, is reached
    // only after a complete write. An empty return means success.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return path + QStringLiteral(": ") + file.errorString();
    return QString();
}

// Ten significant digits hide rounding noise: 0.1 + 0.2 prints as 0.3, and 3.0 as 3.
QString PointsText(double points) { return QString::number(points, 'g', 10); }

QStringList AssemblyErrorLines(const GradingRun& run, const SubmissionResult& result)
{
    QStringList lines;
    for (const SubmissionError& error : result.Errors) {
        const QString file = error.InFixture ? run.TestFile + QStringLiteral(" (fixture)") : result.File;
        lines << file + u':' + QString::number(error.Line) + QStringLiteral(": ") + error.Text;
    }
    if (result.Pass1Aborted) lines << QStringLiteral("Fehler in Pass1 --> Abbruch !!!");
    return lines;
}

QString NotGradedText(const GradingRun& run, const SubmissionResult& result)
{
    switch (result.State) {
    case SubmissionState::Assembled: return QString();
    case SubmissionState::Unreadable: return QStringLiteral("Abgabe nicht lesbar: ") + result.ReadError;
    case SubmissionState::NotAssembled: break;
    }
    // Never empty, so callers can use an empty result as the sign of a graded submission.
    return QStringLiteral("Abgabe assembliert nicht: ") + AssemblyErrorLines(run, result).join(QStringLiteral("; "));
}

std::vector<std::size_t> FailuresByCase(const GradingRun& run)
{
    std::vector<std::size_t> failed(run.Plan.Cases.size());
    for (const SubmissionResult& result : run.Results)
        for (std::size_t c = 0; c < result.Cases.size(); ++c)
            if (!result.Cases[c].Passed) ++failed[c];
    return failed;
}

// Ungraded submissions count with their zero points; an empty run gives 0 instead of dividing by
// zero.
double MeanPoints(const GradingRun& run)
{
    if (run.Results.empty()) return 0;
    double total = 0;
    for (const SubmissionResult& result : run.Results) total += result.Points;
    return total / double(run.Results.size());
}

}  // namespace q5
