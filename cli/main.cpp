// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Q5Command.h"

#include <iostream>

// Hands the arguments after the program name to RunQ5 and exits with its result.
int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return static_cast<int>(RunQ5(args, std::cout, std::cerr));
}
