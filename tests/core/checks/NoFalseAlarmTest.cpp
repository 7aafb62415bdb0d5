// SPDX-License-Identifier: GPL-3.0-or-later
// Every example and every golden source runs with the checks on and gives no hint: a hint
// on a correct program would teach the wrong lesson.
#include "tests/core/TempFolder.h"
#include "tests/core/cli/GoldenCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Text bytes of an assembler case that the run executes as instructions: its hint is right.
const std::vector<std::string> RunsItsData = {"windows"};

// The case's q5 run lines with --checks, or one run of its source where it has none.
GoldenCase WithChecks(GoldenCase goldenCase)
{
    bool anyRun = false;
    for (std::vector<std::string>& command : goldenCase.Commands) {
        if (command.empty() || command.front() != "run") continue;
        command.insert(command.begin() + 1, "--checks");
        anyRun = true;
    }
    if (!anyRun && !goldenCase.Source.empty())
        goldenCase.Commands = {{"run", "--checks", "--max-steps", "100000", goldenCase.SourceInWork.string()}};
    return goldenCase;
}

class NoFalseAlarm : public TempFolderTest {
protected:
    NoFalseAlarm() : TempFolderTest("q5-checks-alarm-") {}

    void ExpectNoHint(const std::vector<GoldenCase>& cases)
    {
        for (const GoldenCase& goldenCase : cases) {
            if (std::find(RunsItsData.begin(), RunsItsData.end(), goldenCase.Name) != RunsItsData.end()) continue;
            SCOPED_TRACE(goldenCase.Name);
            const fs::path work = m_dir / goldenCase.Name;
            fs::create_directories(work);
            const auto produced = RunGoldenCase(WithChecks(goldenCase), work);
            EXPECT_EQ(produced.at("stderr").find("Hinweis: "), std::string::npos) << produced.at("stderr");
        }
    }
};

TEST_F(NoFalseAlarm, Examples) { ExpectNoHint(ExampleCases(Q5_EXAMPLES_DIR, Q5_GOLDEN_DIR)); }

TEST_F(NoFalseAlarm, GoldenSources) { ExpectNoHint(FolderCases(Q5_GOLDEN_DIR)); }

}  // namespace
