// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace q5 {

namespace {

// Writes the run as JSON for other programs: one object per submission with its cases, then a
// summary over all of them. JsonReport collects the submissions through Submission, which in turn
// uses StateName and Hints, and takes the summary's figures from the helpers shared by the
// reports. Members that depend on the submission's state or on optional data are left out when
// they do not apply, so a reader has to test for them. QJsonObject sorts its keys, so the order of
// the inserts does not show in the output.
QString StateName(SubmissionState state)
{
    switch (state) {
    case SubmissionState::Assembled: return QStringLiteral("graded");
    case SubmissionState::Unreadable: return QStringLiteral("unreadable");
    case SubmissionState::NotAssembled: break;
    }
    return QStringLiteral("notAssembled");
}

QJsonArray Hints(const std::vector<CheckHint>& hints)
{
    QJsonArray array;
    for (const CheckHint& hint : hints) {
        QJsonObject object{{QStringLiteral("check"), CheckKindName(hint.Kind)},
                           {QStringLiteral("address"), hint.Address},
                           {QStringLiteral("text"), hint.Text}};
        // A hint that belongs to no line has no "line" member, so that the marker value NoLine
        // does not reach the reader as a line number.
        if (hint.Line != NoLine) object.insert(QStringLiteral("line"), hint.Line);
        array.append(object);
    }
    return array;
}

QJsonObject Submission(const GradingRun& run, const SubmissionResult& result)
{
    QJsonObject object{{QStringLiteral("file"), result.File},
                       {QStringLiteral("state"), StateName(result.State)},
                       {QStringLiteral("points"), result.Points},
                       {QStringLiteral("maxPoints"), MaxPoints(run.Plan)}};
    if (result.State == SubmissionState::Unreadable) object.insert(QStringLiteral("readError"), result.ReadError);
    // Both members appear for this state only. An empty error list is still written as an empty
    // array.
    if (result.State == SubmissionState::NotAssembled) {
        QJsonArray errors;
        for (const SubmissionError& error : result.Errors)
            errors.append(QJsonObject{{QStringLiteral("line"), error.Line},
                                      {QStringLiteral("inFixture"), error.InFixture},
                                      {QStringLiteral("text"), error.Text}});
        object.insert(QStringLiteral("assemblyErrors"), errors);
        object.insert(QStringLiteral("pass1Aborted"), result.Pass1Aborted);
    }
    QJsonArray cases;
    // The plan's cases drive the loop and index the result as well, so the result must hold an
    // entry for each, even when nothing was run.
    for (std::size_t c = 0; c < run.Plan.Cases.size(); ++c) {
        const TestCase& testCase = run.Plan.Cases[c];
        const CaseResult& outcome = result.Cases[c];
        QJsonObject entry{{QStringLiteral("name"), testCase.Name},
                          {QStringLiteral("passed"), outcome.Passed},
                          {QStringLiteral("points"), outcome.Passed ? testCase.Points : 0},
                          {QStringLiteral("maxPoints"), testCase.Points}};
        // Instruction count, messages and check hints exist only where the program could run.
        // Leaving them out keeps "not run" apart from a run with 0 instructions.
        if (result.State == SubmissionState::Assembled) {
            entry.insert(QStringLiteral("instructions"), double(outcome.Instructions));
            entry.insert(QStringLiteral("messages"), QJsonArray::fromStringList(outcome.Messages));
            // An empty list of hints is written as [], while a case without the optional has no
            // "hints" member at all.
            if (outcome.Hints) entry.insert(QStringLiteral("hints"), Hints(*outcome.Hints));
        }
        // Failures are listed for ungraded submissions too, but the case's hint needs an assembled
        // one.
        if (!outcome.Passed) {
            entry.insert(QStringLiteral("failures"), QJsonArray::fromStringList(outcome.Failures));
            if (result.State == SubmissionState::Assembled && !testCase.Hint.isEmpty())
                entry.insert(QStringLiteral("hint"), testCase.Hint);
        }
        cases.append(entry);
    }
    object.insert(QStringLiteral("cases"), cases);
    return object;
}

}  // namespace

QByteArray JsonReport(const GradingRun& run)
{
    QJsonArray submissions;
    for (const SubmissionResult& result : run.Results) submissions.append(Submission(run, result));
    QJsonArray failedByCase;
    const std::vector<std::size_t> failed = FailuresByCase(run);
    // The list has one entry per planned case, including those nobody failed, in plan order.
    for (std::size_t c = 0; c < failed.size(); ++c)
        failedByCase.append(QJsonObject{{QStringLiteral("case"), run.Plan.Cases[c].Name},
                                        {QStringLiteral("failed"), double(failed[c])}});
    QJsonArray identical;
    for (const QStringList& group : IdenticalCode(run)) identical.append(QJsonArray::fromStringList(group));
    // The counts are converted to double because QJsonValue has no constructor for std::size_t.
    // Whole numbers stay exact up to 2^53.
    const QJsonObject summary{{QStringLiteral("submissions"), double(run.Results.size())},
                              {QStringLiteral("meanPoints"), MeanPoints(run)},
                              {QStringLiteral("failedByCase"), failedByCase},
                              {QStringLiteral("identicalCode"), identical}};
    QJsonObject root{{QStringLiteral("testFile"), run.TestFile},
                     {QStringLiteral("title"), run.Plan.Title},
                     {QStringLiteral("maxPoints"), MaxPoints(run.Plan)},
                     {QStringLiteral("submissions"), submissions},
                     {QStringLiteral("summary"), summary}};
    // Written only if the plan has a seed, so a seed of 0 differs from none.
    if (run.Plan.RandomSeed) root.insert(QStringLiteral("randomSeed"), double(*run.Plan.RandomSeed));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace q5
