// Runs the q5 command on fuzzed arguments and a fuzzed source file in a work folder:
// argument parsing, reading the source, the assembler's files, the run's event pump
// (--input, --clock) and everything printed to stdout and stderr.
//
// Input: one byte whose low five bits count the arguments, then each argument ended by a
// NUL byte, then the bytes of the source file. Bit 5 of the first byte leaves the source
// file unwritten, so reading a missing file is tried too.
#include "cli/Arguments.h"
#include "cli/Q5Command.h"
#include "fuzz/WorkFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace q5;

namespace {

// Every run ends after this many instructions, whatever the arguments say.
constexpr std::uint64_t StepLimit = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t count = data[0] & 31;
    const bool writeSource = (data[0] & 32) == 0;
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
    const std::size_t sourceSize = size - std::min(at, size);

    // A --max-steps given later in the arguments replaces this one, so it must not be larger.
    if (!args.empty() && args[0] == "run") args.insert(args.begin() + 1, "--max-steps=" + std::to_string(StepLimit));
    const ParsedArguments parsed = ParseArguments(args);
    if (parsed.What == ParsedArguments::Action::Execute && parsed.Line.Run.MaxSteps > StepLimit) return -1;

    const InWorkFolder folder;
    if (parsed.What == ParsedArguments::Action::Execute && writeSource) WriteFile(parsed.Line.File, source, sourceSize);
    std::ostringstream out;
    std::ostringstream err;
    RunQ5(args, out, err);
    return 0;
}
