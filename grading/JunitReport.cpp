// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Report.h"

#include <QXmlStreamWriter>

namespace q5 {

namespace {

// XML 1.0 cannot hold control characters (other than tab and line breaks), U+FFFE, U+FFFF
// or a lone surrogate; a file name or hint may carry them, so they become U+FFFD.
QString XmlText(const QString& text)
{
    QString clean = text;
    // Each bad code unit is replaced by exactly one other, so the length and the index stay valid
    // while the string is changed in place.
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const char16_t c = clean[i].unicode();
        // A high surrogate followed by a low one is a valid character above U+FFFF, and both
        // halves are kept. D83D DE00 passes unchanged, while D83D at the end of the text is
        // replaced. The length test comes before the access to the next unit.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < clean.size() && clean[i + 1].isLowSurrogate();
        if (pair) {
            ++i;
            continue;
        }
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // Valid pairs were skipped above, so any surrogate that gets here stands alone.
        if (control || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c)) clean[i] = QChar(0xFFFD);
    }
    return clean;
}

// All attributes of the report go through here, which keeps characters XML forbids out of them.
// The writer itself escapes only markup such as < and &.
void Attribute(QXmlStreamWriter& xml, const char* name, const QString& value)
{
    xml.writeAttribute(QLatin1String(name), XmlText(value));
}

void WriteCase(QXmlStreamWriter& xml, const GradingRun& run, const SubmissionResult& result, std::size_t c)
{
    const TestCase& testCase = run.Plan.Cases[c];
    const CaseResult& outcome = result.Cases[c];
    xml.writeStartElement(QStringLiteral("testcase"));
    Attribute(xml, "name", testCase.Name);
    Attribute(xml, "classname", result.File);
    if (!outcome.Passed) {
        // JUnit separates a failed check from a test that could not run: a wrong result is a
        // "failure", a submission that was not graded an "error". The totals in JunitReport follow
        // the same split and must change together with this.
        const bool graded = result.State == SubmissionState::Assembled;
        xml.writeStartElement(graded ? QStringLiteral("failure") : QStringLiteral("error"));
        // value(0) gives an empty string when the case failed without a reason, where at(0) would
        // be out of range.
        Attribute(xml, "message", outcome.Failures.value(0));
        Attribute(xml, "type", graded ? QStringLiteral("failed") : QStringLiteral("notGraded"));
        QString body = graded ? outcome.Failures.join(u'\n') : NotGradedText(run, result);
        if (graded && !testCase.Hint.isEmpty()) body += QStringLiteral("\nHinweis: ") + testCase.Hint;
        xml.writeCharacters(XmlText(body));
        xml.writeEndElement();
    }
    // Hints are written for passed cases as well, so they stand outside the failure element.
    if (const QStringList hints = CheckHintLines(outcome); !hints.isEmpty())
        xml.writeTextElement(QStringLiteral("system-out"), XmlText(hints.join(u'\n')));
    xml.writeEndElement();
}

}  // namespace

QByteArray JunitReport(const GradingRun& run)
{
    // The totals are counted beforehand, because they are attributes of the root element and have
    // to be written before its first child. Two submissions with three cases, one graded with a
    // single failure and one unreadable, give 6 tests, 1 failure and 3 errors.
    std::size_t tests = 0, failures = 0, errors = 0;
    for (const SubmissionResult& result : run.Results) {
        for (const CaseResult& outcome : result.Cases) {
            ++tests;
            if (outcome.Passed) continue;
            if (result.State == SubmissionState::Assembled)
                ++failures;
            else
                ++errors;
        }
    }
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    Attribute(xml, "name", run.Plan.Title.isEmpty() ? run.TestFile : run.Plan.Title);
    Attribute(xml, "tests", QString::number(tests));
    Attribute(xml, "failures", QString::number(failures));
    Attribute(xml, "errors", QString::number(errors));
    for (const SubmissionResult& result : run.Results) {
        const bool graded = result.State == SubmissionState::Assembled;
        std::size_t failed = 0;
        // A submission is either graded or not, so its failed cases all count as failures or all
        // as errors, and the other attribute is 0.
        for (const CaseResult& outcome : result.Cases) failed += outcome.Passed ? 0 : 1;
        xml.writeStartElement(QStringLiteral("testsuite"));
        Attribute(xml, "name", result.File);
        Attribute(xml, "tests", QString::number(result.Cases.size()));
        Attribute(xml, "failures", QString::number(graded ? failed : 0));
        Attribute(xml, "errors", QString::number(graded ? 0 : failed));
        Attribute(xml, "skipped", QStringLiteral("0"));
        xml.writeStartElement(QStringLiteral("properties"));
        const auto property = [&](const char* name, const QString& value) {
            xml.writeStartElement(QStringLiteral("property"));
            Attribute(xml, "name", QLatin1String(name));
            Attribute(xml, "value", value);
            xml.writeEndElement();
        };
        property("points", PointsText(result.Points));
        property("maxPoints", PointsText(MaxPoints(run.Plan)));
        xml.writeEndElement();
        for (std::size_t c = 0; c < run.Plan.Cases.size(); ++c) WriteCase(xml, run, result, c);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

}  // namespace q5
