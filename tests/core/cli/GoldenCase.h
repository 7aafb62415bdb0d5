// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One golden case: q5 command lines run one after another in a fresh folder that holds
// the source, and the folder where what they produced is kept for comparison.
struct GoldenCase {
    std::string Name;
    std::vector<std::vector<std::string>> Commands;  // each without the leading "q5"
    std::filesystem::path Source;                    // copied into the folder; empty when there is none
    std::filesystem::path SourceInWork;              // where the copy goes, relative to the folder
    std::filesystem::path ExpectedDir;
    bool IsExample = false;  // an example must run as its header promises: status 0, no error
};

// The words of a command as a POSIX shell splits them, for the quoting the cases use:
// blanks between words, '...' literally, $'...' with \n, \t, \\ and \' as escapes.
std::vector<std::string> ShellWords(const std::string& line);

// tests/golden: every NAME.args is a case, its one line the q5 command line; NAME.asm, if
// there is one, is copied in as the last word of that line names it.
std::vector<GoldenCase> FolderCases(const std::filesystem::path& goldenDir);

// examples: every program is a case that runs the q5 command lines its header names, from a
// folder shaped like the source tree; expected files in tests/golden/examples/NAME.expected.
std::vector<GoldenCase> ExampleCases(const std::filesystem::path& examplesDir, const std::filesystem::path& goldenDir);

// What the case's commands produced, by name: every file they wrote, "stdout" and "stderr"
// (each command's output after the previous one's) and "status" (a line per command).
std::map<std::string, std::string> RunGoldenCase(const GoldenCase& goldenCase, const std::filesystem::path& work);

std::map<std::string, std::string> ReadExpectedFiles(const std::filesystem::path& dir);
void WriteExpectedFiles(const std::filesystem::path& dir, const std::map<std::string, std::string>& files);
