#pragma once

#include "cli/ExitStatus.h"
#include "cli/Q5Command.h"

#include <sstream>
#include <string>
#include <vector>

// One q5 command run in-process: its status and everything it wrote.
struct CliRun {
    ExitStatus Status;
    std::string Out;
    std::string Err;
};

inline CliRun Q5(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const ExitStatus status = RunQ5(args, out, err);
    return {status, out.str(), err.str()};
}
