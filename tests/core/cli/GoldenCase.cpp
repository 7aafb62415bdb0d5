// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/cli/GoldenCase.h"

#include "cli/Q5Command.h"
#include "tests/core/cli/CliRun.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte, so line endings compare exactly. A file that can't be opened reads
// as an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

char Escaped(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    default: return c;  // \\ and \'
    }
}

// The command lines in an example's header: comment lines whose text starts with "q5 ".
std::vector<std::vector<std::string>> HeaderCommands(const fs::path& source)
{
    std::ifstream file(source);
    std::vector<std::vector<std::string>> commands;
    // The header ends at the first line that doesn't begin with a semicolon, even a blank one, so
    // comments further down are not searched.
    for (std::string line; std::getline(file, line) && line.rfind(';', 0) == 0;) {
        const std::size_t start = line.find_first_not_of("; ");
        if (start == std::string::npos || line.compare(start, 3, "q5 ") != 0) continue;
        // The name q5 itself is dropped: "; q5 run a.asm" has start 2, so the words are split from
        // index 5 and give "run" and "a.asm".
        commands.push_back(ShellWords(line.substr(start + 3)));
    }
    return commands;
}

// Sorted by name, so the cases keep their order whatever order the file system lists them in.
std::vector<fs::path> FilesEndingIn(const fs::path& dir, const std::string& extension)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Quotes group characters but don't end a word, so a'b c'd is the single word "ab cd". A quote
// left open runs to the end of the text.
std::vector<std::string> ShellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Line breaks separate words too, because FolderCases passes a whole file: its arguments
        // may span lines, and a final line feed adds no word.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Kept apart from the word's text so that '' still yields an empty argument.
        inWord = true;
        const bool ansi = c == '$' && i + 1 < line.size() && line[i + 1] == '\'';
        if (c != '\'' && !ansi) {
            word += c;
            continue;
        }
        // Moves to the first character inside the quotes. The inner loop stops on the closing
        // quote, which the outer ++i then steps over.
        i += ansi ? 2 : 1;
        for (; i < line.size() && line[i] != '\''; ++i) {
            // Taking the escaped character here keeps \' from ending the quoted part.
            if (ansi && line[i] == '\\' && i + 1 < line.size())
                word += Escaped(line[++i]);
            else
                word += line[i];
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::vector<GoldenCase> FolderCases(const fs::path& goldenDir)
{
    std::vector<GoldenCase> cases;
    for (const fs::path& args : FilesEndingIn(goldenDir, ".args")) {
        GoldenCase goldenCase;
        goldenCase.Name = args.stem().string();
        goldenCase.Commands = {ShellWords(ReadFile(args))};
        const fs::path source = goldenDir / (goldenCase.Name + ".asm");
        // An empty .args file gives a command without words, and back() must not be called on it.
        // Otherwise the last word is taken as the path the command reads its source from.
        if (fs::exists(source) && !goldenCase.Commands.front().empty()) {
            goldenCase.Source = source;
            goldenCase.SourceInWork = goldenCase.Commands.front().back();
        }
        goldenCase.ExpectedDir = goldenDir / (goldenCase.Name + ".expected");
        cases.push_back(goldenCase);
    }
    return cases;
}

std::vector<GoldenCase> ExampleCases(const fs::path& examplesDir, const fs::path& goldenDir)
{
    std::vector<GoldenCase> cases;
    for (const fs::path& source : FilesEndingIn(examplesDir, ".asm")) {
        GoldenCase goldenCase;
        goldenCase.Name = source.stem().string();
        goldenCase.Commands = HeaderCommands(source);
        goldenCase.Source = source;
        goldenCase.SourceInWork = fs::path("examples") / source.filename();
        goldenCase.ExpectedDir = goldenDir / "examples" / (goldenCase.Name + ".expected");
        goldenCase.IsExample = true;
        cases.push_back(goldenCase);
    }
    return cases;
}

// Runs the commands in order inside the work folder and returns what they left there, by file
// name. The folder should be fresh: copy_file throws if the source is already there, and leftover
// files would count as produced.
std::map<std::string, std::string> RunGoldenCase(const GoldenCase& goldenCase, const fs::path& work)
{
    if (!goldenCase.Source.empty()) {
        fs::create_directories((work / goldenCase.SourceInWork).parent_path());
        fs::copy_file(goldenCase.Source, work / goldenCase.SourceInWork);
    }
    // The current folder belongs to the whole process. It is restored before the files are
    // collected, so a relative work path resolves as it did at the start.
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    // All commands share these streams: two commands give one joined stdout and a status of two
    // lines.
    std::ostringstream out, err, status;
    // A run line without a step bound gets the suite's, so that a fault that keeps the
    // program from halting fails the case at once; the expected files stay as they are.
    for (const auto& args : goldenCase.Commands)
        status << static_cast<int>(RunQ5(WithStepBound(args), out, err)) << '\n';
    fs::current_path(previous);

    // A case writes into its folder and the source's, never two files of one name.
    std::map<std::string, std::string> produced;
    for (const auto& entry : fs::recursive_directory_iterator(work))
        if (entry.is_regular_file() && entry.path() != work / goldenCase.SourceInWork)
            produced[entry.path().filename().string()] = ReadFile(entry.path());
    produced["stdout"] = out.str();
    produced["stderr"] = err.str();
    produced["status"] = status.str();
    return produced;
}

// Keys are bare file names, as in RunGoldenCase, so the two maps compare directly. A missing
// folder throws.
std::map<std::string, std::string> ReadExpectedFiles(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

void WriteExpectedFiles(const fs::path& dir, const std::map<std::string, std::string>& files)
{
    // Clearing the folder first drops expected files that the case no longer produces; anything
    // else kept there is deleted too.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, contents] : files)
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << contents;
}
