// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Feedback.h"
#include "grading/Report.h"

namespace q5 {

namespace {

// Builds the whole page as one string, section by section: heading and mean, two bar charts, the
// table of submissions, then the optional check hints and groups of equal code. The figures come
// from the helpers shared by the reports, and BarChart turns label and value pairs into SVG. Text
// from the test file or a submission goes through this escape before it enters the markup, so a
// name such as "a<b" cannot break the page. Sections that add text must do the same.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// A horizontal bar chart as inline SVG, so the page needs no network and no script.
QString BarChart(const std::vector<std::pair<QString, double>>& bars, double largest, const QString& unit)
{
    // Sizes are in pixels. Three bars give a drawing 620 wide and 70 high, where the extra 80 on
    // the right leaves room for the value behind a full bar.
    constexpr int Row = 22, LabelWidth = 180, BarWidth = 360;
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" role=\"img\">\n")
                      .arg(LabelWidth + BarWidth + 80)
                      .arg(Row * int(bars.size()) + 4);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int y = Row * int(i);
        // The bar for largest fills BarWidth: 5 of 20 gives 90 pixels. If largest is zero, all
        // bars get width 0 instead of a division by zero.
        const double width = largest > 0 ? BarWidth * bars[i].second / largest : 0;
        // The label is filled in last. In a chain of arg() calls, a "%2" inside a case name would
        // otherwise be taken for a placeholder by a later call.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>")
                   .arg(LabelWidth - 6)
                   .arg(y + 16)
                   .arg(Escaped(bars[i].first));
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"16\" fill=\"#4a7ab5\"/>")
                   .arg(LabelWidth)
                   .arg(y + 3)
                   .arg(width, 0, 'f', 1);
        // The value stands 6 pixels behind the end of its bar, so x is a fraction like the width.
        // The unit is inserted without escaping, so callers must pass markup-free text, as the
        // literals here are.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3%4</text>\n")
                   .arg(LabelWidth + width + 6, 0, 'f', 1)
                   .arg(y + 16)
                   .arg(GermanPoints(bars[i].second), unit);
    }
    return svg + QStringLiteral("</svg>\n");
}

// Every hint of the checks, by submission and case; only for a test file whose cases ask for them.
QString CheckHintsTable(const GradingRun& run)
{
    QString rows;
    // The three texts go into one arg() call, which replaces all placeholders in a single pass, so
    // a percent sign in a file name or hint stays as it is.
    for (const SubmissionResult& result : run.Results)
        for (std::size_t c = 0; c < result.Cases.size(); ++c)
            for (const QString& hint : CheckHintLines(result.Cases[c]))
                rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                            .arg(Escaped(result.File), Escaped(run.Plan.Cases[c].Name), Escaped(hint));
    if (rows.isEmpty()) return QStringLiteral("<h2>Prüfhinweise</h2>\n<p>Keine.</p>\n");
    return QStringLiteral("<h2>Prüfhinweise</h2>\n<table>\n<tr><th>Abgabe</th><th>Fall</th><th>Hinweis</th></tr>\n") +
        rows + QStringLiteral("</table>\n");
}

}  // namespace

// One page for course staff: the score distribution and each case's pass rate as charts,
// then every submission's row; readable offline, in German.
QByteArray HtmlReport(const GradingRun& run)
{
    // Without a title in the plan, the test file's name heads the page.
    const QString title = run.Plan.Title.isEmpty() ? run.TestFile : run.Plan.Title;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
        Escaped(title) +
        QStringLiteral("</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                       "td,th{border:1px solid #ccc;padding:2px 8px;text-align:left}"
                       "svg text{font-size:13px}</style>\n</head>\n<body>\n<h1>") +
        Escaped(title) + QStringLiteral("</h1>\n");
    const std::size_t count = run.Results.size();
    html += QStringLiteral("<p>%1 Abgaben, im Mittel %2 von %3 Punkten (Testdatei %4)</p>\n")
                .arg(count)
                .arg(QString::number(MeanPoints(run), 'f', 2).replace(u'.', u','), GermanPoints(MaxPoints(run.Plan)),
                     Escaped(run.TestFile));

    // The bars are scaled to the fullest bin, not to the number of submissions, so small groups
    // remain visible.
    std::vector<std::pair<QString, double>> distribution;
    double most = 0;
    for (const ScoreBin& bin : ScoreDistribution(run)) {
        distribution.emplace_back(bin.Label, double(bin.Count));
        most = std::max(most, double(bin.Count));
    }
    html += QStringLiteral("<h2>Punkteverteilung</h2>\n") + BarChart(distribution, most, QStringLiteral(" Abgaben"));

    // Rates are rounded to one decimal: 2 of 3 passed gives round(666.67) / 10 = 66.7. The
    // unsigned subtraction cannot wrap, since a submission adds at most one failure per case. With
    // no submissions the rate is 0.
    std::vector<std::pair<QString, double>> passRates;
    const std::vector<std::size_t> failed = FailuresByCase(run);
    for (std::size_t c = 0; c < failed.size(); ++c)
        passRates.emplace_back(run.Plan.Cases[c].Name,
                               count == 0 ? 0 : std::round(1000.0 * double(count - failed[c]) / double(count)) / 10);
    html += QStringLiteral("<h2>Bestanden je Fall</h2>\n") + BarChart(passRates, 100, QStringLiteral(" %"));

    html +=
        QStringLiteral("<h2>Abgaben</h2>\n<table>\n<tr><th>Abgabe</th><th>Punkte</th><th>nicht bestanden</th></tr>\n");
    for (const SubmissionResult& result : run.Results) {
        // The text is empty only for an assembled submission. Any other shows its reason here
        // instead of a list naming every case.
        QString why = NotGradedText(run, result);
        if (why.isEmpty()) {
            QStringList names;
            for (std::size_t c = 0; c < result.Cases.size(); ++c)
                if (!result.Cases[c].Passed) names << run.Plan.Cases[c].Name;
            why = names.join(QStringLiteral(", "));
        }
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(Escaped(result.File), GermanPoints(result.Points), Escaped(why));
    }
    html += QStringLiteral("</table>\n");
    // The plan decides whether this section appears, so a run that asked for checks and found
    // nothing still says so.
    if (PlanRunsChecks(run.Plan)) html += CheckHintsTable(run);
    const std::vector<QStringList> identical = IdenticalCode(run);
    if (!identical.empty()) {
        html += QStringLiteral("<h2>Gleicher Maschinencode</h2>\n<p>Zum Nachsehen, kein Urteil.</p>\n<ul>\n");
        for (const QStringList& group : identical)
            html += QStringLiteral("<li>") + Escaped(group.join(QStringLiteral(", "))) + QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    return (html + QStringLiteral("</body>\n</html>\n")).toUtf8();
}

}  // namespace q5
