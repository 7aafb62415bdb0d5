// Runs `q5 asm` on every source in tests/golden and compares stdout, stderr, the exit
// status and every file written with the expected copies in <case>.expected/.
// Q5_UPDATE_GOLDEN=1 rewrites the expected copies instead.
#include "cli/Q5Command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path GoldenDir = Q5_GOLDEN_DIR;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Everything one run produced, by name: the output files plus stdout, stderr and status.
std::map<std::string, std::string> RunCase(const std::string& name)
{
    const std::vector<std::string> args = [&] {
        std::vector<std::string> words = SplitWords(ReadFile(GoldenDir / (name + ".args")));
        words.insert(words.begin(), "asm");
        return words;
    }();
    const fs::path work = fs::temp_directory_path() / ("q5-golden-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string sourceName = args.back();
    fs::copy_file(GoldenDir / (name + ".asm"), work / sourceName);

    const fs::path previous = fs::current_path();
    fs::current_path(work);
    std::ostringstream out, err;
    const ExitStatus status = RunQ5(args, out, err);
    fs::current_path(previous);

    std::map<std::string, std::string> produced;
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().filename() != sourceName) produced[entry.path().filename().string()] = ReadFile(entry.path());
    produced["stdout"] = out.str();
    produced["stderr"] = err.str();
    produced["status"] = std::to_string(static_cast<int>(status)) + "\n";
    fs::remove_all(work);
    return produced;
}

class Golden : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Golden, MatchesTheExpectedFiles)
{
    const std::string name = GetParam();
    const auto produced = RunCase(name);
    const fs::path expectedDir = GoldenDir / (name + ".expected");

    if (std::getenv("Q5_UPDATE_GOLDEN")) {
        fs::remove_all(expectedDir);
        fs::create_directories(expectedDir);
        for (const auto& [file, contents] : produced) WriteFile(expectedDir / file, contents);
        return;
    }
    std::map<std::string, std::string> expected;
    for (const auto& entry : fs::directory_iterator(expectedDir))
        expected[entry.path().filename().string()] = ReadFile(entry.path());

    for (const auto& [file, contents] : expected) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(produced.count(file)) << "not written";
        EXPECT_EQ(produced.at(file), contents);
    }
    for (const auto& [file, contents] : produced) EXPECT_TRUE(expected.count(file)) << file << " written unexpectedly";
}

// Every NAME.args in the folder is a case, so adding one needs no edit here. Sorted, so the
// cases keep their order whatever order the file system lists them in.
namespace {

std::vector<std::string> GoldenCases()
{
    std::vector<std::string> cases;
    for (const auto& entry : fs::directory_iterator(GoldenDir))
        if (entry.path().extension() == ".args") cases.push_back(entry.path().stem().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Files, Golden, testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });
