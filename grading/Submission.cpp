/*
 * Reads one submission, puts the fixture's lines in front of it and assembles both as a single
 * program. Errors are mapped back to the line numbers of the part they came from. The code is
 * handed over only when the first pass was not aborted and the error list is empty.
 */
#include "grading/Submission.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "assembler/SourceReader.h"

#include <memory>

namespace q5 {

AssembledSubmission AssembleSubmission(const QString& path, const TestPlan& plan)
{
    AssembledSubmission result;
    SourceRead source = ReadSource(path);
    if (!source.Error.isEmpty()) {
        result.ReadError = source.Error;
        // The state is still Unreadable, its default.
        return result;
    }

    // The assembler's tables are large; keep them off the worker's stack.
    const auto assembler = std::make_unique<Assembler>();
    assembler->SourceFileName = path;
    const QStringList lines = plan.Fixture + source.Lines;
    const AssembleOutcome outcome = AssembleSource(*assembler, lines, plan.Options);

    const auto fixtureLines = static_cast<std::int32_t>(plan.Fixture.size());
    for (const ErrorEntry& entry : assembler->Errors.Entries) {
        const bool inFixture = entry.Line <= fixtureLines;
        result.Errors.push_back({inFixture ? entry.Line : entry.Line - fixtureLines, inFixture, ErrorText(entry.Code)});
    }
    result.Pass1Aborted = outcome.Pass1Aborted;
    if (outcome.Pass1Aborted || !assembler->Errors.Empty()) {
        result.State = SubmissionState::NotAssembled;
        return result;
    }
    result.State = SubmissionState::Assembled;
    result.Code = std::move(assembler->Code);
    result.ExtendedOps = assembler->ExtendedOps;
    return result;
}

}  // namespace q5
