// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "grading/TestPlan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace q5 {

// An assembler error of a submission, on its own line numbers (0: the submission as a
// whole); InFixture when the line belongs to the test file's fixture instead.
struct SubmissionError {
    std::int32_t Line = 0;
    bool InFixture = false;
    QString Text;  // German, as the error list shows it
};

enum class SubmissionState { Assembled, Unreadable, NotAssembled };

// A submission read and assembled once for all its cases.
struct AssembledSubmission {
    SubmissionState State = SubmissionState::Unreadable;
    QString ReadError;                    // Unreadable: the system's message
    std::vector<SubmissionError> Errors;  // NotAssembled: the error list, in list order
    bool Pass1Aborted = false;
    CodeList Code;  // the submission's words, then the fixture's
    bool ExtendedOps = false;
    Word Start = 0;         // where each case starts: the fixture's first word, or 0 without one
    QByteArray CodeDigest;  // of the submission's own words and their addresses, not the fixture's
};

// Reads a submission as the editor's Open does and assembles it with the test file's
// options, then the fixture after its last word with its labels known. A fixture word on a
// submission's word, a name the fixture needs and the submission lacks, or one both define
// is the submission's error. No output file is written.
AssembledSubmission AssembleSubmission(const QString& path, const TestPlan& plan);
// The same for lines already read; path names the submission.
AssembledSubmission AssembleSubmissionLines(const QStringList& sourceLines, const QString& path, const TestPlan& plan);

}  // namespace q5
