// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomRun.h"

#include "emulator/BackStep.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

constexpr std::uint32_t Programs = 3000;

// For random programs with random options, requests and breakpoints: run N instructions,
// step back k, and the machine and its window equal a fresh run of N - k instructions
// (made without a journal); run k on, and the journal's replay of the requests brings back
// the machine and window of the first run.
TEST(BackStepProperty, BackStepsEqualAShorterRunAndReplayEqualsTheRun)
{
    for (std::uint32_t seed = 1; seed <= Programs; ++seed) {
        const RandomProgram program(seed);
        std::mt19937 random(seed * 7919u);
        const auto n = std::uniform_int_distribution<std::uint64_t>(1, 300)(random);
        const auto k = std::uniform_int_distribution<std::uint64_t>(1, n)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", N " + std::to_string(n) + ", k " + std::to_string(k) +
                     (program.Go ? ", Go" : ", steps"));

        RandomRun run(program, true);
        run.RunTo(n);
        // Compare the machine as it stands, whatever the journal kept.
        RandomRun original(program, false);
        original.RunTo(n);
        RandomRun shorter(program, false);
        shorter.RunTo(n - k);

        // A Go run leaves no line marked; the back-step marks the line of PC as a step does.
        const Compared what{program.Animation, !program.Go};
        for (std::uint64_t i = 0; i < k; ++i) ASSERT_EQ(run.StepBack(), BackStepResult::SteppedBack);
        ASSERT_EQ(MachineDifference(run.Machine(), shorter.Machine(), what), "");
        ASSERT_EQ(ShownDifference(run.Shown(), shorter.Shown(), what), "");

        run.RunOn(k);
        ASSERT_EQ(MachineDifference(run.Machine(), original.Machine(), what), "");
        ASSERT_EQ(ShownDifference(run.Shown(), original.Shown(), what), "");
    }
}

}  // namespace
