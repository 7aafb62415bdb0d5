// SPDX-License-Identifier: GPL-3.0-or-later
// The README shows what `q5 run` prints for an example; that sample must be what the
// example's golden case expects, so the two cannot drift apart.
#include "tests/core/cli/GoldenCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const fs::path GoldenDir = Q5_GOLDEN_DIR;
const fs::path ExamplesDir = Q5_EXAMPLES_DIR;
const fs::path Readme = Q5_README;

constexpr std::string_view Indent = "    ";
constexpr std::string_view Prompt = "    $ build/cli/q5 ";

// A shell line from the README, `q5 ...` with the two pipes its samples use.
struct Sample {
    std::vector<std::string> Command;
    bool DropsStderr = false;   // 2>/dev/null
    std::size_t HeadLines = 0;  // | head -N; 0 for the whole output
    std::string Output;         // the lines shown below the command
};

Sample ReadSample(const std::string& commandLine)
{
    Sample sample;
    const std::vector<std::string> words = ShellWords(commandLine);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "2>/dev/null") {
            sample.DropsStderr = true;
        } else if (words[i] == "|" && i + 2 < words.size() && words[i + 1] == "head") {
            sample.HeadLines = std::stoul(words[i + 2].substr(1));
            break;
        } else {
            sample.Command.push_back(words[i]);
        }
    }
    return sample;
}

// Every `q5 run` sample: the command and the indented lines after it up to the next
// command or the end of the block.
std::vector<Sample> RunSamples()
{
    std::ifstream file(Readme);
    std::vector<Sample> samples;
    bool inSample = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(Prompt, 0) == 0) {
            inSample = line.compare(Prompt.size(), 4, "run ") == 0;
            if (inSample) samples.push_back(ReadSample(line.substr(Prompt.size())));
        } else if (inSample && line.rfind(Indent, 0) == 0) {
            samples.back().Output += line.substr(Indent.size()) + "\n";
        } else {
            inSample = false;
        }
    }
    return samples;
}

std::string FirstLines(const std::string& text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t line = 0; line < count && end != std::string::npos; ++line) {
        end = text.find('\n', end);
        if (end != std::string::npos) ++end;
    }
    return count == 0 || end == std::string::npos ? text : text.substr(0, end);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ReadmeSample, IsTheOutputOfItsExampleCase)
{
    const std::vector<Sample> samples = RunSamples();
    ASSERT_FALSE(samples.empty()) << "no `$ build/cli/q5 run` sample in " << Readme;
    const std::vector<GoldenCase> examples = ExampleCases(ExamplesDir, GoldenDir);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(testing::PrintToString(sample.Command));
        // Without 2>/dev/null the sample would mix the messages into the terminal's lines.
        EXPECT_TRUE(sample.DropsStderr) << "the sample must show stdout alone";
        const auto example = std::find_if(examples.begin(), examples.end(), [&](const GoldenCase& c) {
            return c.Commands == std::vector<std::vector<std::string>>{sample.Command};
        });
        ASSERT_NE(example, examples.end()) << "no example's header runs this command";
        EXPECT_EQ(sample.Output, FirstLines(ReadFile(example->ExpectedDir / "stdout"), sample.HeadLines));
    }
}
