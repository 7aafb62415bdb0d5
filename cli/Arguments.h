// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"
#include "options/OptionSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A --dump request: COUNT words from byte address ADDR on.
struct DumpRequest {
    q5::Word Address = 0;
    std::uint32_t Count = 1;
};

// Everything `q5 run` adds to the assembler's options.
struct RunSettings {
    bool BreakOnError = false;
    std::vector<std::uint64_t> BreakLines;  // --break: 1-based source lines, checked against the file later
    std::vector<std::string> Watches;       // --watch: read after the assembly, since a label needs it
    std::uint64_t MaxSteps = 100000000;
    std::vector<std::uint8_t> Input;          // key codes typed into the terminal, in order
    std::optional<std::uint64_t> ClockEvery;  // a clock tick after every N instructions
    bool PrintRegisters = false;
    std::vector<DumpRequest> Dumps;
    std::string TraceFile;                   // empty: no trace
    std::optional<std::uint64_t> TraceLast;  // only the last N instructions in the trace
    bool Checks = false;                     // the hints of checks/ on stderr
};

// Everything `q5 test` adds to its operands.
struct TestSettings {
    unsigned Jobs = 0;                     // 0: one per core
    std::vector<std::string> ReportFiles;  // one per format, in the order given
    std::string FeedbackFolder;            // empty: no feedback files
    bool Gradescope = false;               // --format gradescope: a .json report is Gradescope's
    bool Verbose = false;                  // every failed case's reasons, also for many submissions
};

enum class Subcommand { Asm, Run, Test, Lsp, Dap };

struct CommandLine {
    Subcommand Command = Subcommand::Asm;
    std::string File;                   // exactly as given: the output files land next to it
    std::vector<std::string> Operands;  // every operand in order, File first (q5 test takes many)
    q5::OptionSet Options;              // defaults, changed by the assembler and run options
    RunSettings Run;
    TestSettings Test;
};

// What parsing asks the program to do.
struct ParsedArguments {
    enum class Action { Execute, PrintUsage, PrintVersion, UsageError } What = Action::UsageError;
    CommandLine Line;
    std::string UsageText;  // for PrintUsage
    std::string Error;      // for UsageError: the text after "q5: "
};

ParsedArguments ParseArguments(const std::vector<std::string>& args);
