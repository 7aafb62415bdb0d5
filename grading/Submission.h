#pragma once

#include "assembler/CodeList.h"
#include "grading/TestPlan.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace q5 {

// An assembler error of a submission, on its own line numbers; InFixture when the line
// belongs to the test file's fixture instead.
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
    CodeList Code;
    bool ExtendedOps = false;
};

// Reads a submission as the editor's Open does and assembles the fixture's lines followed
// by it with the test file's options. No output file is written.
AssembledSubmission AssembleSubmission(const QString& path, const TestPlan& plan);

}  // namespace q5
