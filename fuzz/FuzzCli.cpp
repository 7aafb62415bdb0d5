// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the q5 command on fuzzed arguments and a fuzzed source file in a work folder:
// argument parsing, reading the source, the assembler's files, the run's event pump
// (--input, --clock), the trace (--trace, --trace-last), q5 test with its report, and
// everything printed to stdout and stderr.
//
// Input: one byte whose low five bits count the arguments, then each argument ended by a
// NUL byte, then the bytes of the source file. Bit 5 of the first byte leaves the source
// file unwritten, so reading a missing file is tried too. Bit 6 splits the bytes after the
// arguments at their first NUL byte: the source file (for q5 test the test file), then
// SubmissionName, a submission the arguments may name.
#include "cli/Arguments.h"
#include "cli/Q5Command.h"
#include "fuzz/WorkFolder.h"
#include "grading/TestFileReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace q5;

namespace {

// Every run ends after this many instructions, whatever the arguments say; q5 test's cases
// after ten times as many, all of them together.
constexpr std::uint64_t StepLimit = 20000;
constexpr std::uint64_t GradingStepLimit = 10 * StepLimit;
constexpr unsigned MostJobs = 4;
const char* const SubmissionName = "abgabe.asm";

// Whether q5 test would grade this test file within GradingStepLimit instructions for one
// submission; one it refuses ends before any grading.
bool GradesQuickly(const std::uint8_t* text, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(text), static_cast<qsizetype>(size));
    const TestFileRead read = ParseTestFile(bytes, QStringLiteral("t.json"));
    std::uint64_t steps = 0;
    for (const TestCase& testCase : read.Plan.Cases) steps += testCase.Limit;
    return !read.Error.isEmpty() || steps <= GradingStepLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t count = data[0] & 31;
    const bool writeSource = (data[0] & 32) == 0;
    const bool withSubmission = (data[0] & 64) != 0;
    std::vector<std::string> args;
    std::size_t at = 1;
    while (args.size() < count && at < size) {
        const auto* end = std::find(data + at, data + size, 0);
        // No file may be named outside the work folder.
        std::string arg(data + at, end);
        std::replace(arg.begin(), arg.end(), '/', '_');
        args.push_back(std::move(arg));
        at = static_cast<std::size_t>(end - data) + 1;
    }
    const std::uint8_t* source = data + std::min(at, size);
    std::size_t sourceSize = size - std::min(at, size);
    const std::uint8_t* submission = source + sourceSize;
    std::size_t submissionSize = 0;
    if (withSubmission) {
        const std::uint8_t* split = std::find(source, source + sourceSize, 0);
        submission = std::min(split + 1, source + sourceSize);
        submissionSize = static_cast<std::size_t>(source + sourceSize - submission);
        sourceSize = static_cast<std::size_t>(split - source);
    }

    // A value given later in the arguments replaces these, so it must not be larger.
    if (!args.empty() && args[0] == "run") args.insert(args.begin() + 1, "--max-steps=" + std::to_string(StepLimit));
    if (!args.empty() && args[0] == "test") args.insert(args.begin() + 1, "--jobs=1");
    const ParsedArguments parsed = ParseArguments(args);
    if (parsed.What == ParsedArguments::Action::Execute) {
        const CommandLine& line = parsed.Line;
        if (line.Run.MaxSteps > StepLimit || line.Test.Jobs > MostJobs) return -1;
        // q5 lsp reads the process's stdin; fuzz_lsp covers it.
        if (line.Command == Subcommand::Lsp) return -1;
        if (line.Command == Subcommand::Test && !GradesQuickly(source, sourceSize)) return -1;
    }

    const InWorkFolder folder;
    if (parsed.What == ParsedArguments::Action::Execute && writeSource) WriteFile(parsed.Line.File, source, sourceSize);
    if (withSubmission) WriteFile(SubmissionName, submission, submissionSize);
    std::ostringstream out;
    std::ostringstream err;
    RunQ5(args, out, err);
    return 0;
}
