// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/Report.h"

#include <ostream>

// What q5 test prints on stdout, in German as a student or course reads it: decimal commas,
// "1 Abgabe" but "2 Abgaben".

// "FILE: 7/10 Punkte, nicht bestanden: leer, gross"; with details, every failed case's
// reasons and hint (or every assembler error) below it. Details are a student's view: a
// hidden case is counted there, never named or explained.
void WriteSubmissionLines(const q5::GradingRun& run, const q5::SubmissionResult& result, bool details,
                          std::ostream& out);

// The number of submissions, the mean points and the failures of each case; in a
// student's view without the names of hidden cases.
void WriteSummary(const q5::GradingRun& run, bool studentView, std::ostream& out);
