// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every golden case, from tests/golden and from examples/, and compares stdout,
// stderr, the exit status and every file written with the expected copies.
// Q5_UPDATE_GOLDEN=1 rewrites the expected copies instead.
#include "tests/core/cli/GoldenCase.h"

#include "tests/core/SameText.h"
#include "tests/core/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const fs::path GoldenDir = Q5_GOLDEN_DIR;
const fs::path ExamplesDir = Q5_EXAMPLES_DIR;

class Golden : public TempFolderTest, public testing::WithParamInterface<GoldenCase> {
protected:
    Golden() : TempFolderTest("q5-golden-") {}
};

std::string TestName(const testing::TestParamInfo<GoldenCase>& info)
{
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

}  // namespace

void PrintTo(const GoldenCase& goldenCase, std::ostream* out) { *out << goldenCase.Name; }

TEST_P(Golden, MatchesTheExpectedFiles)
{
    const GoldenCase& goldenCase = GetParam();
    ASSERT_FALSE(goldenCase.Commands.empty()) << "no q5 command line";
    const auto produced = RunGoldenCase(goldenCase, m_dir);

    // Checked before an update too, so a broken example is never written down as expected.
    // Emulator messages start with "???".
    if (goldenCase.IsExample) {
        std::string everyCommandSucceeded;
        for (std::size_t i = 0; i < goldenCase.Commands.size(); ++i) everyCommandSucceeded += "0\n";
        EXPECT_EQ(produced.at("status"), everyCommandSucceeded) << produced.at("stderr");
        EXPECT_EQ(produced.at("stderr").find("???"), std::string::npos) << produced.at("stderr");
    }

    if (std::getenv("Q5_UPDATE_GOLDEN")) {
        WriteExpectedFiles(goldenCase.ExpectedDir, produced);
        return;
    }
    ASSERT_TRUE(fs::is_directory(goldenCase.ExpectedDir)) << goldenCase.ExpectedDir << " is missing";
    const auto expected = ReadExpectedFiles(goldenCase.ExpectedDir);
    for (const auto& [file, contents] : expected) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(produced.count(file)) << "not written";
        EXPECT_SAME_TEXT(produced.at(file), contents);
    }
    for (const auto& [file, contents] : produced) EXPECT_TRUE(expected.count(file)) << file << " written unexpectedly";
}

// Every NAME.args in tests/golden and every program in examples/ is a case, so adding one
// needs no edit here.
INSTANTIATE_TEST_SUITE_P(Files, Golden, testing::ValuesIn(FolderCases(GoldenDir)), TestName);
INSTANTIATE_TEST_SUITE_P(Examples, Golden, testing::ValuesIn(ExampleCases(ExamplesDir, GoldenDir)), TestName);
