// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/Report.h"

#include <QString>
#include <QStringList>

namespace q5 {

// The texts a student reads about their submission, in German: decimal commas, and hidden
// cases counted but never named or explained. q5 test prints them for one submission, the
// feedback files hold them for every submission.

QString GermanPoints(double points);

// A case as a student's view names it: its name, or for a hidden case only that it exists.
QString CaseTitle(const TestCase& testCase);
// "Hinweis: ..." for a failed case's hint; empty without one.
QString HintLine(const TestCase& testCase);
// What is said under a case's title: its reasons, the checks' hints of a case that expects
// them ("Prüfhinweis (Zeile N): TEXT", passed or not), and a failed case's hint. Nothing
// for a hidden case. The workbench's tests panel lists the same lines.
QStringList CaseDetailLines(const TestCase& testCase, const CaseResult& outcome);

// "FILE: 7/10 Punkte, nicht bestanden: leer, gross"; in a student's view hidden cases are
// counted; with all errors, a submission that does not assemble lists only its first.
QString SubmissionLine(const GradingRun& run, const SubmissionResult& result, bool studentView, bool allErrors);

// Below that line: every further assembler error, or every failed case with its reasons
// and hint, indented.
QStringList FailureLines(const GradingRun& run, const SubmissionResult& result);

// A feedback file: the submission's line, then every case, passed or not, with reasons and hint.
QString FeedbackText(const GradingRun& run, const SubmissionResult& result);

}  // namespace q5
