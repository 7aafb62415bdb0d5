// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExitStatus.h"
#include "cli/Q5Command.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// The step bound of every program a test runs through `q5 run` without a bound of its own:
// far more than any of them needs to halt, and far less than q5's default of 100000000,
// so that a fault that keeps programs from halting (a wrong HALT or branch code) ends
// each test within a second with status 3 instead of minutes of tracing.
inline const std::string TestMaxSteps = "100000";

// `args` with --max-steps TestMaxSteps right after `run`, unless the line has its own.
// It changes no output: every program of the suite halts far earlier.
inline std::vector<std::string> WithStepBound(std::vector<std::string> args)
{
    const bool bounded = std::any_of(args.begin(), args.end(),
                                     [](const std::string& word) { return word.rfind("--max-steps", 0) == 0; });
    if (!args.empty() && args.front() == "run" && !bounded)
        args.insert(args.begin() + 1, {"--max-steps", TestMaxSteps});
    return args;
}

// One q5 command run in-process: its status and everything it wrote.
struct CliRun {
    ExitStatus Status;
    std::string Out;
    std::string Err;
};

inline CliRun Q5(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const ExitStatus status = RunQ5(WithStepBound(args), out, err);
    return {status, out.str(), err.str()};
}
