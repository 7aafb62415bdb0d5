// Every example runs as its header tells the student: each q5 command line in its comment
// is run from a copy of the source tree and must succeed with the output shown here.
#include "cli/Q5Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path ExamplesDir = Q5_EXAMPLES_DIR;

// The words of a command as a POSIX shell splits them, for the quoting the headers use:
// '...' literally, $'...' with \n as a line feed.
std::vector<std::string> ShellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        const bool ansi = c == '$' && i + 1 < line.size() && line[i + 1] == '\'';
        if (c != '\'' && !ansi) {
            word += c;
            continue;
        }
        i += ansi ? 2 : 1;
        for (; i < line.size() && line[i] != '\''; ++i) {
            if (ansi && line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                word += '\n';
                ++i;
            } else {
                word += line[i];
            }
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The command lines in the header: comment lines whose text starts with "q5 ".
std::vector<std::vector<std::string>> HeaderCommands(const fs::path& source)
{
    std::ifstream file(source);
    std::vector<std::vector<std::string>> commands;
    for (std::string line; std::getline(file, line) && line.rfind(';', 0) == 0;) {
        const std::size_t start = line.find_first_not_of("; ");
        if (start == std::string::npos || line.compare(start, 3, "q5 ") != 0) continue;
        commands.push_back(ShellWords(line.substr(start + 3)));
    }
    return commands;
}

struct Example {
    const char* File;
    std::size_t Commands;
    const char* Output;  // the start of what the last command prints on stdout
};

void PrintTo(const Example& example, std::ostream* out) { *out << example.File; }

const Example AllExamples[] = {
    {"hello.asm", 1, "Hallo, Q5!\nOK\n55\n0x0037\nR0 "},
    {"clock-interrupt.asm", 1, "5\n"},
    {"terminal-interrupt.asm", 1, "hi\n\n"},
    {"mmu-pages.asm", 1, "12\n!\n0x9000 0x0000\n0x9002 0x000C\n"},
    {"trap-vectors.asm", 1, "7\n0x0007\n0x000C\n"},
    {"assembler-tour.asm", 2, "15\n"},  // q5 asm, then q5 run
};

class Examples : public testing::TestWithParam<Example> {};

}  // namespace

TEST_P(Examples, RunAsTheirHeaderSays)
{
    const Example example = GetParam();
    const auto commands = HeaderCommands(ExamplesDir / example.File);
    ASSERT_EQ(commands.size(), example.Commands);

    const fs::path work = fs::temp_directory_path() / ("q5-examples-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(ExamplesDir, work / "examples");
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    std::string lastOut;
    for (const auto& args : commands) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::ostringstream out, err;
        EXPECT_EQ(RunQ5(args, out, err), ExitStatus::Success) << err.str();
        EXPECT_EQ(err.str().find("???"), std::string::npos) << err.str();
        lastOut = out.str();
    }
    fs::current_path(previous);
    fs::remove_all(work);
    EXPECT_EQ(lastOut.rfind(example.Output, 0), 0u) << lastOut;
}

INSTANTIATE_TEST_SUITE_P(Files, Examples, testing::ValuesIn(AllExamples), [](const auto& info) {
    std::string name = fs::path(info.param.File).stem().string();
    std::erase(name, '-');
    return name;
});

TEST(Examples, EachSourceHasItsRow)
{
    std::set<std::string> sources, rows;
    for (const auto& entry : fs::directory_iterator(ExamplesDir))
        if (entry.path().extension() == ".asm") sources.insert(entry.path().filename().string());
    for (const Example& example : AllExamples) rows.insert(example.File);
    EXPECT_EQ(sources, rows);
}
