// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Q5Command.h"
#include "emulator/TerminalText.h"
#include "tests/core/SameText.h"
#include "tests/core/TempFolder.h"
#include "tests/core/cli/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace q5;

namespace fs = std::filesystem;

namespace {

// What one run left behind. The two streams are kept apart, so a test can compare stdout exactly
// and look only at the end of stderr.
struct RunResult {
    ExitStatus Status;
    std::string Out;
    std::string Err;
};

// Each test writes its source into a folder of its own and runs `q5 run` on it there.
class RunCommandTest : public TempFolderTest {
protected:
    RunCommandTest() : TempFolderTest("q5-run-") {}

    // Collects both streams in strings and leaves the work to the overload below. The default for
    // options makes a plain `q5 run prog.asm` a call with the source alone.
    RunResult Run(const std::string& source, std::vector<std::string> options = {})
    {
        std::ostringstream out, err;
        const ExitStatus status = Run(source, std::move(options), out, err);
        return {status, out.str(), err.str()};
    }

    // Puts the options between "run" and the file name. The streams belong to the caller, so a
    // test can pass one whose buffer watches the flushes. A second call in the same test
    // overwrites prog.asm, so each run sees only its own source.
    ExitStatus Run(const std::string& source, std::vector<std::string> options, std::ostream& out, std::ostream& err)
    {
        const fs::path file = m_dir / "prog.asm";
        // The temporary stream dies at the end of this statement, which flushes and closes the
        // file before RunQ5 reads it. Binary mode keeps the line ends as the test spells them.
        std::ofstream(file, std::ios::binary) << source;
        std::vector<std::string> args{"run"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file.string());
        return RunQ5(WithStepBound(args), out, err);
    }
};

// R1 := 0x7000 (terminal port), the display is at 2(R1), key data at 4(R1).
const std::string PortInR1 = "        MOVI R1, 7\n        LSLI R1, 12\n";

TEST_F(RunCommandTest, PrintsTerminalThenRegistersThenDumpsInTheNumberStyle)
{
    // PortInR1 takes up addresses 0 and 2, so MOVI R2, 9 lies at 0x0004 and .PRDEZ R2 at 0x0006:
    // the two words that --dump 0x0004:2 has to show. Seven instructions of two bytes come before
    // HALT, hence PC 0x000E at the end.
    const std::string source = PortInR1 +
        "        MOVI R2, 9\n"
        "        .PRDEZ R2\n"
        "        .PRNEWLINE\n"
        "        MOVI R3, 15\n"
        "        STW R3, 2(R1)\n"
        "        HALT\n";
    const RunResult plain = Run(source, {"--regs", "--dump", "0x0004:2"});
    EXPECT_EQ(plain.Status, ExitStatus::Success);
    EXPECT_EQ(plain.Err, "Keine Fehler gefunden!\n");
    // The order is fixed: terminal text, registers, dump. The empty line after the 9 is the output
    // line that .PRNEWLINE opened and nothing filled. Display shows 0x000F because the program
    // stored 15 at 2(R1).
    EXPECT_SAME_TEXT(
        plain.Out,
        std::string("9\n\n"
                    "R0 0x0000\nR1 0x7000\nR2 0x0009\nR3 0x000F\nR4 0x0000\nR5 0x0000\nR6 0x0000\nR7 0x0000\n"
                    "R8 0x0000\nR9 0x0000\nR10 0x0000\nR11 0x0000\nR12 0x0000\nR13 0x0000\nR14 0x0000\nR15 0x0000\n"
                    "PC 0x000E\nIR 0xF000\nEPC 0x0000\nSP 0x0000\nCarry 0\nDisplay 0x000F\n"
                    "0x0004 0x3492\n0x0006 0x0802\n"));

    // Without a count the dump is one word, and without --regs no register is printed. --dollar
    // changes the prefix of address and value alike.
    const RunResult dollar = Run(source, {"--dollar", "--dump", "$8000"});
    EXPECT_SAME_TEXT(dollar.Out, std::string("9\n\n$8000 $0000\n"));
}

TEST_F(RunCommandTest, AssemblyErrorsRunNothing)
{
    const RunResult result = Run("        MOVI R1\n        HALT\n");
    EXPECT_EQ(result.Status, ExitStatus::SourceErrors);
    EXPECT_EQ(result.Out, "");
    // Entries first, the status text after them.
    EXPECT_NE(result.Err.find(":1: "), std::string::npos);
    const std::string status = "Die Datei enthält leider Fehler\n";
    // Guards the subtraction below, which would wrap around for a shorter text and make substr
    // throw. Being strictly greater, it also demands that something stands before the status text.
    ASSERT_GT(result.Err.size(), status.size());
    EXPECT_EQ(result.Err.substr(result.Err.size() - status.size()), status);
}

TEST_F(RunCommandTest, ExitStatusTellsHowTheRunEnded)
{
    // A store to address 0 reports a ROM error but does not end the run by itself: the program
    // goes on to HALT and succeeds. Only --break-on-error turns the same store into EmulatorError.
    const std::string romStore = PortInR1 + "        STW R1, 0(R0)\n        HALT\n";
    const std::string loop = "loop:   BR loop\n";
    // The rows pair a program and its options with the status expected. HALT under --max-steps 1
    // is the boundary: a program that ends with its last allowed instruction counts as a success,
    // not as StepLimit.
    const struct {
        std::string source;
        std::vector<std::string> options;
        ExitStatus status;
        // Compared with the end of stderr only; what comes before it is not checked.
        std::string errTail;
        // clang-format off
    } cases[] = {
        {romStore, {}, ExitStatus::Success, "??? Schreiben ins ROM -- Adresse= 0x0000 (0) ???\n"},
        {romStore, {"--break-on-error", "--dollar"}, ExitStatus::EmulatorError,
         "??? Schreiben ins ROM -- Adresse= $0000 (0) ???\n"},
        {loop, {"--max-steps", "1000"}, ExitStatus::StepLimit, "Keine Fehler gefunden!\n"},
        {"        HALT\n", {"--max-steps", "1"}, ExitStatus::Success, "Keine Fehler gefunden!\n"},
        {"        .DEFW 0\n", {}, ExitStatus::EmulatorError,
         " Sie sollten Fehlermeldungen des Emulators ernst nehmen und auch einmal darauf zu achten!\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const RunResult result = Run(c.source, c.options);
        EXPECT_EQ(result.Status, c.status);
        // An ASSERT, unlike the checks around it, because the next line subtracts these sizes and
        // must not go below zero.
        ASSERT_GE(result.Err.size(), c.errTail.size());
        EXPECT_EQ(result.Err.substr(result.Err.size() - c.errTail.size()), c.errTail);
    }
}

// R1 counts to 5 in a loop; line 6 holds no code.
const std::string CountToFive =
    "        MOVI R1, 0\n"
    "loop:   ADDI R1, 1\n"
    "        CMPEI R1, 5\n"
    "        BF loop\n"
    "        HALT\n"
    "; done\n";

TEST_F(RunCommandTest, BreakStopsAtTheFirstOfItsLinesThePcReaches)
{
    const struct {
        std::vector<std::string> options;
        ExitStatus status;
        std::string errTail;
        std::string r1;  // empty: no registers printed
        // clang-format off
    } cases[] = {
        {{"--break", "3", "--regs"}, ExitStatus::BreakLine, "Haltepunkt Zeile 3 erreicht\n", "R1 0x0001"},
        {{"--break=5", "--break", "3", "--regs"}, ExitStatus::BreakLine, "Haltepunkt Zeile 3 erreicht\n", "R1 0x0001"},
        {{"--break", "5", "--regs"}, ExitStatus::BreakLine, "Haltepunkt Zeile 5 erreicht\n", "R1 0x0005"},
        // PC starts on line 1 and never comes back: the run ends at HALT.
        {{"--break", "1", "--regs"}, ExitStatus::Success, "Keine Fehler gefunden!\n", "R1 0x0005"},
        {{"--break", "0"}, ExitStatus::UsageOrFile, "q5: invalid value for --break: '0'\n", ""},
        {{"--break", "2x"}, ExitStatus::UsageOrFile, "q5: invalid value for --break: '2x'\n", ""},
        {{"--break", "-1"}, ExitStatus::UsageOrFile, "q5: invalid value for --break: '-1'\n", ""},
        {{"--break", "99"}, ExitStatus::UsageOrFile, "q5: line for --break beyond the file's 6 lines: '99'\n", ""},
        {{"--break", "3", "--break", "6"}, ExitStatus::UsageOrFile, "q5: line for --break holds no code: '6'\n", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Names the row in a failure message. It needs at least two options in each row, as at()
        // throws otherwise.
        SCOPED_TRACE(c.options.at(1));
        const RunResult result = Run(CountToFive, c.options);
        EXPECT_EQ(result.Status, c.status);
        ASSERT_GE(result.Err.size(), c.errTail.size());
        EXPECT_EQ(result.Err.substr(result.Err.size() - c.errTail.size()), c.errTail);
        // An empty r1 also demands that stdout is empty, so the usage errors must print nothing
        // there.
        if (c.r1.empty())
            EXPECT_EQ(result.Out, "");
        else
            EXPECT_NE(result.Out.find(c.r1 + "\n"), std::string::npos) << result.Out;
    }
}

// R1 counts into the word at "total" (0x8000) until it reaches 3, reading it back each time.
const std::string CountIntoRam =
    "        MOVI R2, 8\n"
    "        LSLI R2, 12\n"
    "loop:   ADDI R1, 1\n"
    "        STW R1, 0(R2)\n"
    "        LDW R3, 0(R2)\n"
    "        CMPEI R3, 3\n"
    "        BF loop\n"
    "        HALT\n"
    "        .ORG $8000\n"
    "Total:  .DEFW 0\n";

TEST_F(RunCommandTest, WatchStopsAfterTheFirstInstructionThatTouchesItsTarget)
{
    // In the first round STW at 0x0006 writes the word and LDW at 0x0008 reads it and writes R3,
    // so the access kind decides which one stops the run. The label is found as "total" though the
    // source spells it "Total", and r3 names R3. Nothing touches 0x8002, so that run reaches HALT.
    const struct {
        std::vector<std::string> options;
        ExitStatus status;
        std::string errTail;
        // clang-format off
    } cases[] = {
        {{"--watch", "0x8000"}, ExitStatus::BreakLine,
         "Watchpoint [0x8000] geschrieben von 0x0006 (Zeile 4): STW R1, 0(R2)\n"},
        {{"--watch", "total:r"}, ExitStatus::BreakLine,
         "Watchpoint [0x8000] gelesen von 0x0008 (Zeile 5): LDW R3, 0(R2)\n"},
        {{"--watch", "$8001:r", "--watch", "R3"}, ExitStatus::BreakLine,  // the word below an odd address
         "Watchpoint [0x8000] gelesen von 0x0008 (Zeile 5): LDW R3, 0(R2)\n"},
        {{"--watch=r3:w", "--dollar"}, ExitStatus::BreakLine,
         "Watchpoint R3 geschrieben von $0008 (Zeile 5): LDW R3, 0(R2)\n"},
        {{"--watch", "0x8002"}, ExitStatus::Success, "Keine Fehler gefunden!\n"},
        {{"--watch", "R3:r"}, ExitStatus::UsageOrFile,
         "q5: invalid value for --watch: 'R3:r' (registers are watched on writes only)\n"},
        {{"--watch", "total:x"}, ExitStatus::UsageOrFile,
         "q5: invalid value for --watch: 'total:x' (the access after ':' is r or w)\n"},
        {{"--watch", "pc"}, ExitStatus::UsageOrFile, "q5: invalid value for --watch: 'pc' (PC and IR have no watchpoint)\n"},
        {{"--watch", "sum"}, ExitStatus::UsageOrFile,
         "q5: invalid value for --watch: 'sum' (no address from 0 to 0xFFFF, register or label)\n"},
        {{"--watch", "0x10000"}, ExitStatus::UsageOrFile,
         "q5: invalid value for --watch: '0x10000' (no address from 0 to 0xFFFF, register or label)\n"},
        {{"--watch", ""}, ExitStatus::UsageOrFile, "q5: invalid value for --watch: ''\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.at(1));
        std::vector<std::string> options = c.options;
        // Unstopped, the program ends after 2 + 3 * 5 + 1 = 18 instructions, far below this limit.
        // The limit keeps a run finite if the loop ever fails to end.
        options.insert(options.end(), {"--max-steps", "1000"});
        const RunResult result = Run(CountIntoRam, options);
        EXPECT_EQ(result.Status, c.status);
        ASSERT_GE(result.Err.size(), c.errTail.size());
        EXPECT_EQ(result.Err.substr(result.Err.size() - c.errTail.size()), c.errTail);
    }
}

// The handler prints the code of each key; the main program waits in a loop.
const std::string EchoKeys = PortInR1 +
    "loop:   BR loop\n"
    "        .ORG $100\n"
    "        LDW R2, 4(R1)\n"
    "        .PRDEZ R2\n"
    "        .PRNEWLINE\n"
    "        RFI\n";

TEST_F(RunCommandTest, InputArrivesOneCharacterPerInterrupt)
{
    // The handler prints each code and a line break, so "ab\n" gives 97, 98 and 13: the line feed
    // arrives as a carriage return. The last "\n" in the expected text is the empty line left open
    // after the final break. The two bytes \xC3\xA9 arrive as the single character 233.
    const struct {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--interrupts", "--input", "ab\n"}, "97\n98\n13\n\n"},
        {{"--interrupts", "--input", "\xC3\xA9\xFF"}, "233\n255\n\n"},  // UTF-8, then a stray byte
        {{"--input", "ab"}, ""},                                        // the enable stays off
    };
    for (const auto& c : cases) {
        std::vector<std::string> options = c.options;
        // Read before the step limit is appended, while the last option is still the input text.
        SCOPED_TRACE(options.back());
        // The main program loops forever, so this limit is what ends each row and StepLimit is the
        // status expected.
        options.insert(options.end(), {"--max-steps", "200"});
        const RunResult result = Run(EchoKeys, options);
        EXPECT_EQ(result.Status, ExitStatus::StepLimit);
        EXPECT_EQ(result.Out, c.out);
    }
}

TEST_F(RunCommandTest, ClockTicksEveryNInstructionsWhileTheRunLasts)
{
    // The handler at $100 adds 1 to R5 and returns. Nothing else writes R5, so its final value is
    // the number of ticks handled.
    const std::string countTicks = "loop:   BR loop\n        .ORG $100\n        ADDI R5, 1\n        RFI\n";
    const RunResult result = Run(countTicks, {"--clock", "10", "--max-steps", "100", "--regs", "--dump", "0x700A"});
    EXPECT_EQ(result.Status, ExitStatus::StepLimit);
    // Ticks after 10, 20, ..., 90 instructions; at 100 the run ends before a tenth.
    EXPECT_NE(result.Out.find("R5 0x0009\n"), std::string::npos);
    EXPECT_NE(result.Out.find("0x700A 0x0002\n"), std::string::npos);
}

// Keeps what stdout had received at each flush, the moment it would reach a pipe.
struct FlushRecorder : std::stringbuf {
    // One entry per flush, each holding the whole text since the start and not just what was
    // added, because str() leaves the buffer as it is.
    std::vector<std::string> Flushed;
    // std::ostream::flush reaches the buffer through this call. Returning 0 reports success; -1
    // would set the stream's badbit and stop later output.
    int sync() override
    {
        Flushed.push_back(str());
        return 0;
    }
};

// A line printed every 196611 instructions: the lines must reach stdout while the program
// still runs, as a run that is killed leaves only what was flushed.
TEST_F(RunCommandTest, CompletedLinesReachStdoutDuringTheRun)
{
    // R3 starts and ends each outer round at 0: it wraps after 65536 additions, which is when it
    // equals R4 again. Six million steps are enough for about thirty lines.
    const std::string source =
        "outer:  .PRDEZ R2\n"
        "        .PRNEWLINE\n"
        "        ADDI R2, 1\n"
        "inner:  ADDI R3, 1\n"
        "        CMPE R3, R4\n"  // R4 stays 0: 65536 rounds
        "        BF inner\n"
        "        BR outer\n";
    FlushRecorder recorder;
    std::ostream out(&recorder);
    std::ostringstream err;
    EXPECT_EQ(Run(source, {"--max-steps", "6000000"}, out, err), ExitStatus::StepLimit);
    const std::string all = recorder.str();
    EXPECT_TRUE(all.starts_with("0\n1\n2\n"));
    // The first flush that carried lines came before the end and ended with a whole line.
    const auto withLines = std::find_if(recorder.Flushed.begin(), recorder.Flushed.end(),
                                        [](const std::string& flushed) { return !flushed.empty(); });
    ASSERT_NE(withLines, recorder.Flushed.end());
    const std::string& first = *withLines;
    // Strictly shorter than the whole output, which shows that the flush happened during the run.
    // Output written only at the end would make both sizes equal.
    EXPECT_LT(first.size(), all.size());
    EXPECT_TRUE(all.starts_with(first));
    EXPECT_TRUE(first.ends_with('\n'));
}

// The terminal keeps only its newest lines, but each of them reached stdout when complete.
TEST_F(RunCommandTest, StdoutHoldsMoreLinesThanTheTerminalKeeps)
{
    // R3 becomes 5 << 11 = 10240, the count at which the loop ends.
    const std::string source =
        "        MOVI R3, 5\n"
        "        LSLI R3, 11\n"  // 10240 lines
        "loop:   .PRDEZ R2\n"
        "        .PRNEWLINE\n"
        "        ADDI R2, 1\n"
        "        CMPE R2, R3\n"
        "        BF loop\n"
        "        HALT\n";
    // If the terminal could keep all 10240 lines, the test would pass without showing anything.
    ASSERT_LT(TerminalMaxLines, 10240);
    // 10240 lines of 5 instructions and 3 more for set-up and HALT make 51203, so the run reaches
    // HALT before the limit.
    const RunResult result = Run(source, {"--max-steps", "60000"});  // 5 per line
    EXPECT_EQ(result.Status, ExitStatus::Success);
    std::string expected;
    for (int i = 0; i < 10240; ++i) expected += std::to_string(i) + "\n";
    // The extra line break stands for the empty output line that the last .PRNEWLINE opened.
    EXPECT_TRUE(SameText(result.Out, expected + "\n"));
}

}  // namespace
