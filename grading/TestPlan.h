// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/CheckHint.h"
#include "isa/Word.h"
#include "options/OptionSet.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

// How a case's run may end. Any: the end is not checked.
enum class RunEnd { Any, Halt, Limit, EmulatorError, OutputLimit };

// A register by its row in the emulator's register grid (see MachineAccess.h).
struct RegisterValue {
    int Row = 0;
    Word Value = 0;
};

// Consecutive memory words from a byte address on.
struct MemoryValues {
    Word Address = 0;  // even
    std::vector<Word> Words;
};

// A hint a case expects of the checks: its kind, and its line where the test file gives one.
struct ExpectedHint {
    CheckKind Kind = CheckKind::UnwrittenRegister;
    std::optional<Word> Line;
};

// What a case checks after its run; an empty optional or list is not checked.
struct CaseExpectation {
    std::optional<QString> Terminal;         // the terminal's lines, each ending in "\n"
    std::optional<QString> TerminalPattern;  // a regular expression searched in that text
    std::vector<RegisterValue> Registers;
    std::vector<MemoryValues> Memory;
    std::optional<Word> Display;
    std::optional<bool> Carry;
    RunEnd End = RunEnd::Halt;
    std::optional<QStringList> Messages;  // the emulator's error lines, all of them, in order
    std::optional<std::uint64_t> MaxInstructions;
    // The checks' hints, all of them in the order found; only a case that expects them runs
    // with the checks on.
    std::optional<std::vector<ExpectedHint>> Hints;
};

// Keys typed into the terminal, one per interrupt, once a moment has come: at once, N
// instructions after the previous key was typed, N instructions after the previous key's
// handler returned (for each key of Keys), or once the terminal shows a text after the
// text the input waited for before.
struct TimedInput {
    enum class Moment { AtOnce, After, AfterReturn, AfterOutput };
    std::vector<std::uint8_t> Keys;
    Moment When = Moment::AtOnce;
    std::uint64_t Instructions = 0;  // After, AfterReturn
    QString Output;                  // AfterOutput
};

// One case: a fresh machine, its start state and input, and the checks.
struct TestCase {
    QString Name;
    double Points = 1;
    QString Hint;                             // German, shown when the case fails
    bool Hidden = false;                      // a student's view shows only that it failed
    std::vector<TimedInput> Input;            // typed into the terminal, in order
    std::optional<std::uint64_t> ClockEvery;  // a clock tick after every N instructions
    std::uint64_t Limit = 0;                  // the run stops after this many instructions
    std::uint64_t OutputLimit = 0;            // or once it printed more than this many characters
    std::vector<RegisterValue> Registers;     // set after loading, before the run
    std::vector<MemoryValues> Memory;
    CaseExpectation Expect;
};

// A whole test file: one assignment's options, its fixture and its cases.
struct TestPlan {
    QString Title;
    OptionSet Options;  // no output files: grading never writes next to a submission
    bool BreakOnError = false;
    QStringList Fixture;  // assembled after every submission's words; may be empty
    // Registers R0..R15 and every RAM word the program does not load are filled from this
    // seed before each case's start values, as a machine just switched on holds them.
    std::optional<std::uint32_t> RandomSeed;
    std::vector<TestCase> Cases;
};

// The default and the largest instruction limit of a case: every run is bounded.
constexpr std::uint64_t DefaultCaseLimit = 1000000;
constexpr std::uint64_t MaxCaseLimit = 1000000000;
// The default output limit of a case: more characters than any honest program prints.
constexpr std::uint64_t DefaultOutputLimit = 1000000;

// The most points one case may give: a test file's sum stays far from any rounding.
constexpr int MaxCasePoints = 1000000;

double MaxPoints(const TestPlan& plan);

}  // namespace q5
