// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/CaseRun.h"
#include "grading/Submission.h"
#include "grading/TestPlan.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace q5 {

// One submission graded: a result for every case of the plan, in plan order. A submission
// that cannot be read or does not assemble fails every case and scores zero.
struct SubmissionResult {
    QString File;
    SubmissionState State = SubmissionState::Unreadable;
    QString ReadError;
    std::vector<SubmissionError> Errors;
    bool Pass1Aborted = false;
    std::vector<CaseResult> Cases;
    double Points = 0;
    QByteArray CodeDigest;  // graded submissions only: equal for the same machine code
};

// Receives each submission's result in the order of the files, whatever the jobs.
using ResultSink = std::function<void(SubmissionResult&&)>;

// Grades every file with jobs threads (0: one per core). Each submission is assembled
// once; its cases run in parallel, each on its own machine and bounded by its limit. The
// sink is called on the calling thread. A file in unreadable is not read: it is unreadable
// for the reason given there.
void GradeSubmissions(const TestPlan& plan, const QStringList& files, unsigned jobs, const ResultSink& sink,
                      const QHash<QString, QString>& unreadable = {});

// Grades one submission's lines, already read (the editor's text), its cases one after the
// other on the calling thread. stopped is asked before each case; once it says yes, the
// cases not run are left failed without a reason and the result is incomplete.
SubmissionResult GradeLines(const TestPlan& plan, const QStringList& lines, const QString& name,
                            const std::function<bool()>& stopped);

// The regular expression of a case's terminal pattern, compiled for one thread; null without one.
std::unique_ptr<QRegularExpression> PatternOf(const TestCase& testCase);

}  // namespace q5
