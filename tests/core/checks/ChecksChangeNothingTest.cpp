// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/RunChecks.h"
#include "tests/core/emulator/RandomRun.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr std::uint32_t Programs = 1000;

// For random programs with random options, requests and breakpoints, by steps and by Go,
// with and without the journal: a run watched by the checks leaves the machine and its
// window exactly as the same run without them.
TEST(ChecksChangeNothing, AWatchedRunEqualsTheRunWithoutChecks)
{
    for (std::uint32_t seed = 1; seed <= Programs; ++seed) {
        const RandomProgram program(seed);
        std::mt19937 random(seed * 104729u);
        const auto n = std::uniform_int_distribution<std::uint64_t>(1, 300)(random);
        const bool journal = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", N " + std::to_string(n) + (program.Go ? ", Go" : ", steps") +
                     (journal ? ", journal" : ""));

        RandomRun watched(program, journal);
        q5::RunChecks checks(watched.Machine());
        watched.Machine().Observer = &checks;
        watched.RunTo(n);
        watched.Machine().Observer = nullptr;
        RandomRun plain(program, journal);
        plain.RunTo(n);

        const Compared what{program.Animation, true};
        ASSERT_EQ(MachineDifference(watched.Machine(), plain.Machine(), what), "");
        ASSERT_EQ(ShownDifference(watched.Shown(), plain.Shown(), what), "");
    }
}

}  // namespace
