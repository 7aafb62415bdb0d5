// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/RunChecks.h"
#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "emulator/ScriptedEvents.h"
#include "options/OptionSet.h"
#include "tests/core/TableRows.h"
#include "tests/core/TempFolder.h"
#include "tests/core/cli/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The hint lines of a q5 run --checks, each "FILE:LINE: Hinweis: TEXT".
std::vector<std::string> HintLines(const std::string& err)
{
    // The run's other messages share the stream with the hints, so the text is cut into lines and
    // sorted by content. The marker is searched with the colon in front of it, since a hint line
    // has its place before the word.
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.find(": Hinweis: ") != std::string::npos) lines.push_back(line);
    return lines;
}

// getline dropped the line ends, so they are put back here; a failed expectation then prints the
// unexpected hints one below the other.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// A program and whether q5 run --checks must hint: the first hint line then starts with
// "prog.asm:LINE: Hinweis: " and contains Fragment. Each program is bounded by a step limit.
struct CheckCase {
    // Labels the row in both tests that walk the table, so a failure can be traced to its program.
    const char* Name;
    // Written to prog.asm exactly as it stands, so the line numbers a hint gives count the '\n' in
    // this text, those of the macros included.
    const char* Source;
    int Line;  // 0: no hint at all
    // Not looked at when Line is 0. The rows are filled by position, so a row without a hint that
    // needs Options still has to give a "" here.
    const char* Fragment = "";
    // A row without --max-steps runs with the 100000 steps that Q5() adds. The two wrapping
    // counters need more: R1 is back at 0 after 65536 laps, which takes 131072 steps with two
    // instructions a lap and 196608 with three. Their limit of 300000 lies above both.
    std::vector<std::string> Options = {};
};

// Loads var's address from the table word at 2, as the examples do, so no register is read unwritten.
#define Q5_LOAD_VAR "        BR start\nptr:    .DEFW var\nstart:  MOVI R0, 0\n        LDW R1, 2(R0)\n"
// A loop the clock interrupts between CMPEI and BT, its handler at $100 on line 8.
#define Q5_IRQ_LOOP                                                                                                    \
    "        MOVI R1, 0\n        MOVI R5, 0\nloop:   ADDI R5, 1\n        CMPEI R1, 0\n        BT loop\n"               \
    "        HALT\n        .ORG $100\n"
// While R1 stays 0, CMPEI R1, 0 sets the carry in each lap and BT goes back, so Q5_IRQ_LOOP does
// not reach its HALT. The 300 steps end such a run after many clock ticks.
#define Q5_IRQ_OPTIONS                                                                                                 \
    {                                                                                                                  \
        "--interrupts", "--clock", "3", "--max-steps", "300"                                                           \
    }
#define Q5_TO_RAM "        MOVI R1, 0\n        BSETI R1, 15\n"  // R1 := $8000

// Most groups set a program that must hint beside a close relative that must not, so a check that
// is too eager fails as surely as one that is blind. In "nested call without saving R15" the first
// JSR leaves 0x0002 in R15 and the inner one replaces it with 0x0006. The JMP R15 at 0x0006 then
// jumps to itself, which is why that row has a step limit. A row added here is also run without
// --checks by the second test over this table.
const std::vector<CheckCase> Cases = {
    // A register read before anything was written to it.
    {"operand unwritten", "        MOVI R1, 1\n        ADDU R1, R2\n        HALT\n", 2, "liest R2"},
    {"operand written", "        MOVI R1, 1\n        MOVI R2, 2\n        ADDU R1, R2\n        HALT\n", 0},
    {"address base unwritten", "        LDW R1, 0(R3)\n        HALT\n", 1, "liest R3"},
    {"printed value unwritten", "        .PRDEZ R4\n        HALT\n", 1, "liest R4"},
    {"printed value written", "        MOVI R4, 7\n        .PRDEZ R4\n        HALT\n", 0},
    {"immediate compare unwritten", "        CMPEI R5, 3\n        HALT\n", 1, "liest R5"},
    {"MOV writes without reading its target",
     "        MOVI R2, 1\n        MOV R1, R2\n        .PRDEZ R1\n        HALT\n", 0},
    {"JSR writes R15", "        JSR sub\n        HALT\nsub:    JMP R15\n", 0},
    {"EEPC reads EPC through R2", "        EEPC R2\n        HALT\n", 0},

    // A RAM word read before anything was written to it.
    {"RAM word unwritten", Q5_TO_RAM "        LDW R2, 0(R1)\n        HALT\n", 3, "liest das RAM-Wort 0x8000"},
    {"RAM word stored first", Q5_TO_RAM "        STW R1, 0(R1)\n        LDW R2, 0(R1)\n        HALT\n", 0},
    {"RAM word of the image", Q5_LOAD_VAR "        LDW R2, 0(R1)\n        HALT\n        .ORG $8000\nvar:    .DEFW 5\n",
     0},
    {"reserved words of the image",
     Q5_LOAD_VAR "        LDW R2, 0(R1)\n        HALT\n        .ORG $8000\nvar:    .DEFS 2\n", 0},
    {"ROM word", "        MOVI R1, 0\n        LDW R2, 30(R1)\n        HALT\n", 0},

    // An interrupt handler that changes what the interrupted program reads. The clock ticks
    // after every third instruction, so the handler always comes between CMPEI and BT.
    {"handler changes the carry read after it", Q5_IRQ_LOOP "isr:    CMPEI R1, 5\n        RFI\n", 5,
     "Der Interrupt-Handler ab Zeile 8 ändert das Carry-Flag; das unterbrochene Programm in Zeile 5 sieht ein "
     "anderes Carry (Zeile 8: CMPEI)",
     Q5_IRQ_OPTIONS},
    {"handler changes a register read after it", Q5_IRQ_LOOP "isr:    ADDI R1, 1\n        RFI\n", 4,
     "ändert R1; das unterbrochene Programm in Zeile 4 sieht einen anderen Wert (Zeile 8: ADDI)", Q5_IRQ_OPTIONS},
    {"handler restores the register", Q5_IRQ_LOOP "isr:    ADDI R1, 1\n        SUBI R1, 1\n        RFI\n", 0, "",
     Q5_IRQ_OPTIONS},
    {"handler changes what the program never reads", Q5_IRQ_LOOP "isr:    MOVI R5, 9\n        RFI\n", 0, "",
     Q5_IRQ_OPTIONS},
    {"handler changes the carry of a program that does not read it",
     "        MOVI R3, 0\n        MOVI R5, 0\nloop:   ADDI R3, 1\n        BR loop\n        .ORG $100\n"
     "isr:    CMPEI R3, 5\n        RFI\n",
     0, "", Q5_IRQ_OPTIONS},

    // A subroutine that returns elsewhere or with SP moved.
    {"nested call without saving R15",
     "        JSR outer\n        HALT\nouter:  JSR inner\n        JMP R15\ninner:  JMP R15\n",
     4,
     "aufgerufen in Zeile 1 (0x0000), kehrt mit JMP R15 nach 0x0006 zurück statt nach 0x0002",
     {"--max-steps", "1000"}},
    {"nested call saving R15",
     "        JSR outer\n        HALT\nouter:  MOV R14, R15\n        JSR inner\n        MOV R15, R14\n        JMP R15\n"
     "inner:  JMP R15\n",
     0},
    {"JMP R15 without a call", "        MOVI R15, 4\n        JMP R15\n        HALT\n", 0},
    {"BSRI and return", "        BSRI table\n        HALT\ntable:  .DEFW sub\nsub:    JMP R15\n", 0},
    {"PUSH without POP",
     "        .EXTOP\n        MOVI R1, 0\n        MOV SP, R1\n        JSR sub\n        HALT\nsub:    .PUSH R1\n"
     "        JMP R15\n",
     7,
     "SP = 0xFFFE zurück statt mit 0x0000",
     {"--max-steps", "1000"}},
    {"PUSH and POP balanced",
     "        .EXTOP\n        MOVI R1, 0\n        MOV SP, R1\n        JSR sub\n        HALT\nsub:    .PUSH R1\n"
     "        .POP R1\n        JMP R15\n",
     0,
     "",
     {"--max-steps", "1000"}},
    {"stack set up in a subroutine",
     "        .EXTOP\n        JSR init\n        HALT\ninit:   MOVI R1, 0\n        MOV SP, R1\n"
     "        JMP R15\n",
     0},

    // The same with the two-word .PUSH/.POP and the register .STACK names (R0 without it).
    {"two-word PUSH without POP",
     "        .STACK R14\n        MOVI R14, 0\n        MOVI R3, 5\n        JSR sub\n        HALT\nsub:    .PUSH R3\n"
     "        JMP R15\n",
     7, "kehrt mit R14 = 0xFFFE zurück statt mit 0x0000: .PUSH und .POP gleichen sich nicht aus"},
    {"two-word PUSH on R0 without POP",
     "        MOVI R0, 0\n        MOVI R3, 5\n        JSR sub\n        HALT\nsub:    .PUSH R3\n        JMP R15\n", 6,
     "kehrt mit R0 = 0xFFFE zurück statt mit 0x0000"},
    {"two-word PUSH and POP balanced",
     "        .STACK R14\n        MOVI R14, 0\n        MOVI R3, 5\n        JSR sub\n        HALT\nsub:    .PUSH R3\n"
     "        .POP R3\n        JMP R15\n",
     0},
    {"stack register set up in the subroutine",
     "        .STACK R14\n        MOVI R3, 5\n        JSR sub\n        HALT\nsub:    MOVI R14, 0\n        .PUSH R3\n"
     "        JMP R15\n",
     0},
    {"a register counted down by hand is no stack",
     Q5_TO_RAM "        MOVI R3, 5\n        JSR sub\n        HALT\nsub:    SUBI R1, 2\n        STW R3, 0(R1)\n"
               "        JMP R15\n",
     0},

    // Running outside the program or over its own code.
    {"jump into cleared RAM",
     Q5_TO_RAM "        JMP R1\n        HALT\n",
     3,
     "Nach Zeile 3 (0x0004) geht es bei 0x8000 weiter, wo kein Befehl des Programms steht",
     {"--max-steps", "50"}},
    {"store over executed code",
     Q5_TO_RAM "        JMP R1\n        .ORG $8000\n        MOVI R2, 0\n        STW R2, 0(R1)\n        HALT\n", 6,
     "überschreibt den Befehl von Zeile 5 (0x8000)"},
    {"store into a variable of the image",
     Q5_LOAD_VAR "        STW R0, 0(R1)\n        HALT\n        .ORG $8000\nvar:    .DEFW 5\n", 0},

    // The stack leaving RAM or running into the program.
    {"PUSH below RAM", "        .EXTOP\n" Q5_TO_RAM "        MOV SP, R1\n        .PUSH R1\n        HALT\n", 5,
     "außerhalb des RAM"},
    {"PUSH from SP 0 wraps to the top of RAM",
     "        .EXTOP\n        MOVI R1, 0\n        MOV SP, R1\n        .PUSH R1\n"
     "        HALT\n",
     0},
    {"PUSH into the program",
     "        .EXTOP\n" Q5_TO_RAM "        BSETI R1, 2\n        MOV SP, R1\n        .PUSH R1\n"
     "        HALT\n        .ORG $8000\n        .DEFW 1, 2\n",
     6, "in das Programm bei Zeile 9 (0x8002)"},
    {"two-word PUSH below RAM",
     "        .STACK R14\n        MOVI R14, 0\n        BSETI R14, 15\n        MOVI R3, 5\n        .PUSH R3\n        "
     "HALT\n",
     5, "Zeile 5 (0x0006) legt ein Wort bei 0x7FFE ab, außerhalb des RAM"},
    {"two-word PUSH into the program",
     "        .STACK R14\n        MOVI R14, 0\n        BSETI R14, 15\n        BSETI R14, 1\n        MOVI R3, 5\n"
     "        .PUSH R3\n        HALT\n        .ORG $8000\n        .DEFW 1\n",
     6, "in das Programm bei Zeile 9 (0x8000)"},

    // A loop that cannot end: nothing stored, the same state again, no interrupt to come.
    {"wait loop with the interrupts off",
     "        MOVI R1, 0\nwait:   BR wait\n",
     2,
     "Die Schleife in Zeile 2 (0x0002) kann nicht enden: sie schreibt nichts und kommt immer wieder in denselben "
     "Zustand; die Interrupts sind gesperrt (ohne --interrupts), und die Uhr steht",
     {"--max-steps", "1000"}},
    {"wait loop that neither clock nor key interrupts",
     "        MOVI R1, 0\nwait:   BR wait\n",
     2,
     "die Uhr steht, und keine Taste kommt (keine Eingabe mit --input)",
     {"--interrupts", "--max-steps", "1000"}},
    {"wait loop the clock interrupts",
     "        MOVI R5, 0\nwait:   BR wait\n        .ORG $100\nisr:    ADDI R5, 1\n        CMPEI R5, 3\n"
     "        BT stop\n        RFI\nstop:   HALT\n",
     0,
     "",
     {"--interrupts", "--clock", "50", "--max-steps", "1000"}},
    {"wait loop a key interrupts",
     "        MOVI R1, 0\nwait:   BR wait\n        .ORG $100\nisr:    HALT\n",
     0,
     "",
     {"--interrupts", "--input", "a", "--max-steps", "1000"}},
    {"key port polled with no input",
     "        MOVI R1, 7\n        LSLI R1, 12\nkey:    LDW R2, 4(R1)\n        CMPEI R2, 0\n        BT key\n        "
     "HALT\n",
     5,
     "Die Schleife in Zeile 5 (0x0008) wartet auf eine Taste, die nie kommt: keine Eingabe mit --input",
     {"--interrupts", "--max-steps", "1000"}},
    {"key port polled with the interrupts off",
     "        MOVI R1, 7\n        LSLI R1, 12\nkey:    LDW R2, 4(R1)\n        CMPEI R2, 0\n        BT key\n        "
     "HALT\n",
     5,
     "wartet auf eine Taste, die nie kommt: die Interrupts sind gesperrt (ohne --interrupts)",
     {"--max-steps", "1000"}},
    {"key port polled with a key typed",
     "        MOVI R1, 7\n        LSLI R1, 12\nkey:    LDW R2, 4(R1)\n        CMPEI R2, 0\n        BT key\n        "
     "HALT\n"
     "        .ORG $100\nisr:    RFI\n",
     0,
     "",
     {"--interrupts", "--input", "a", "--max-steps", "1000"}},
    {"loop of two branches",
     "        MOVI R1, 0\nloop:   CMPEI R1, 1\n        BT out\n        BR loop\nout:    HALT\n",
     4,
     "Die Schleife in Zeile 4 (0x0006) kann nicht enden",
     {"--max-steps", "1000"}},
    {"counter that comes back only when it wraps",
     "        MOVI R1, 0\nloop:   ADDI R1, 1\n        BR loop\n",
     3,
     "kann nicht enden",
     {"--max-steps", "300000"}},
    {"counter that ends the loop when it wraps",
     "        MOVI R1, 0\nloop:   ADDI R1, 1\n        CMPEI R1, 0\n        BF loop\n        HALT\n",
     0,
     "",
     {"--max-steps", "300000"}},
    {"loop that stores every lap",
     Q5_TO_RAM "loop:   STW R1, 0(R1)\n        BR loop\n",
     0,
     "",
     {"--max-steps", "1000"}},
    {"loop that prints every lap",
     "        MOVI R1, 1\nloop:   .PRDEZ R1\n        BR loop\n",
     0,
     "",
     {"--max-steps", "1000"}},
};

// The rows of one test share a folder and the file name prog.asm, each overwriting the source of
// the row before. They must therefore run one after the other.
class RunChecksTest : public TempFolderTest {
protected:
    RunChecksTest() : TempFolderTest("q5-checks-") {}

    // Builds the command line in the order run, --checks, the row's options, file, and runs it
    // in-process through Q5(). With checks set to false the line is the same but for that one
    // word, which makes two runs of a program comparable.
    CliRun RunWithChecks(const std::string& source, std::vector<std::string> options, bool checks = true)
    {
        const fs::path file = m_dir / "prog.asm";
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before the command below reads it. Binary mode keeps the line ends as the row
        // spells them.
        std::ofstream(file, std::ios::binary) << source;
        std::vector<std::string> args{"run"};
        if (checks) args.push_back("--checks");
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file.string());
        // Q5() puts its own step bound after "run" if no option starts with --max-steps, so a row
        // whose program does not halt still comes to an end.
        return Q5(args);
    }
};

TEST_F(RunChecksTest, ProgramsThatMustAndMustNotHint)
{
    TableRows rows;
    for (const CheckCase& c : Cases) {
        // The body is a lambda, so a return or a failed ASSERT inside it leaves this row alone and
        // the loop goes on with the next program.
        rows.Row(c.Name, [&] {
            const std::vector<std::string> hints = HintLines(RunWithChecks(c.Source, c.Options).Err);
            if (c.Line == 0) {
                EXPECT_TRUE(hints.empty()) << Joined(hints);
                // Without this return the code below would demand a hint from a program that must
                // not give one.
                return;
            }
            // Has to be an ASSERT: front() on an empty vector is undefined, so the row must stop
            // here when the hint is missing.
            ASSERT_FALSE(hints.empty());
            const std::string prefix = (m_dir / "prog.asm").string() + ":" + std::to_string(c.Line) + ": Hinweis: ";
            // rfind with start position 0 can match at the very beginning or not at all, so this
            // tests "starts with" and does not accept a prefix further along the line.
            EXPECT_EQ(hints.front().rfind(prefix, 0), 0u) << hints.front();
            EXPECT_NE(hints.front().find(c.Fragment), std::string::npos) << hints.front();
        });
    }
}

// No line loaded the word it runs, so its hint has no line of its own.
TEST_F(RunChecksTest, ExecutingSelfWrittenCodeHints)
{
    // R1 is 0x8000 and R2 becomes 15 << 12 = 0xF000. The store puts that word at 0x8000, and JMP
    // R1 then runs it. No HALT follows, so the limit of 50 steps below ends the run.
    const std::string source =
        Q5_TO_RAM "        MOVI R2, 15\n        LSLI R2, 12\n        STW R2, 0(R1)\n        JMP R1\n";
    const std::vector<std::string> hints = HintLines(RunWithChecks(source, {"--max-steps", "50"}).Err);
    // Exactly one hint: neither the store, which comes before the word is executed, nor the jump
    // into RAM may add another. The ASSERT also guards front() below.
    ASSERT_EQ(hints.size(), 1u) << Joined(hints);
    EXPECT_NE(hints.front().find("Der Befehl bei 0x8000 wurde vom Programm selbst geschrieben"), std::string::npos)
        << hints.front();
}

// The hints change nothing: the run's output, status and messages are those without them.
TEST_F(RunChecksTest, ChecksChangeNeitherOutputNorStatus)
{
    TableRows rows;
    for (const CheckCase& c : Cases) {
        rows.Row(c.Name, [&] {
            // Both runs write the same source to the same path, so messages that name the file can
            // be compared letter by letter.
            const CliRun with = RunWithChecks(c.Source, c.Options);
            const CliRun without = RunWithChecks(c.Source, c.Options, false);
            EXPECT_EQ(with.Status, without.Status);
            EXPECT_EQ(with.Out, without.Out);
            std::string rest;
            std::istringstream in(with.Err);
            // Rebuilds stderr without the hint lines, in the old order. Comparing the whole text
            // shows that a hint neither displaces nor splits another message.
            for (std::string line; std::getline(in, line);)
                if (line.find(": Hinweis: ") == std::string::npos) rest += line + '\n';
            EXPECT_EQ(rest, without.Err);
        });
    }
}

// The hint kinds of one bounded run of source on the core, with the options given.
std::vector<q5::CheckKind> HintKinds(const std::string& source, const q5::OptionSet& options,
                                     std::optional<std::uint64_t> clockEvery)
{
    // Runs the program without the command line, so that the caller's OptionSet reaches the checks
    // directly. The order matters: the machine takes ExtendedOps from the finished assembly, the
    // code is loaded by OpenEmulator, and the observer must be in place before Run, or there would
    // be nothing to collect.
    q5::Assembler assembler;
    q5::AssembleSource(assembler, QString::fromStdString(source).split(u'\n'), options);
    const auto machine = std::make_unique<q5::Machine>(options, assembler.ExtendedOps);
    // No typed input, a clock tick every clockEvery steps or no clock at all, and at most 1000
    // steps. The limit is needed because several of the programs passed in loop for ever.
    q5::ScriptedEventPump pump(*machine, {{}, clockEvery, 1000});
    // The machine keeps the plain address of the pump, and below that of the checks. Both are
    // locals of this function and so outlive the Run that uses them.
    machine->Pump = &pump;
    q5::OpenEmulator(*machine, assembler.Code);
    q5::RunChecks checks(*machine);
    machine->Observer = &checks;
    q5::Run(*machine);
    std::vector<q5::CheckKind> kinds;
    for (const q5::CheckHint& hint : checks.Hints()) kinds.push_back(hint.Kind);
    return kinds;
}

// "Clear RAM" between two runs: what the program wrote before is gone, so reading it again
// before writing it is reading nothing; the image's words still count as written.
TEST(RunChecksClearRamTest, ClearedWordsAreUnwrittenAgainImageWordsStayWritten)
{
    const std::string source =
        "        BR start\nptr:    .DEFW var\nstart:  MOVI R0, 0\n        LDW R1, 2(R0)\n"
        "        LDW R2, 0(R1)\n        STW R2, 2(R1)\n        HALT\n        LDW R3, 2(R1)\n"
        "        LDW R4, 0(R1)\n        HALT\n        .ORG $8000\nvar:    .DEFW 5\n";
    // The round without clearing is the control: it shows that the same two reads give no hint
    // while the stored word still stands.
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        q5::OptionSet options;
        q5::Assembler assembler;
        q5::AssembleSource(assembler, QString::fromStdString(source).split(u'\n'), options);
        const auto machine = std::make_unique<q5::Machine>(options, assembler.ExtendedOps);
        q5::ScriptedEventPump pump(*machine, {{}, std::nullopt, 100});
        machine->Pump = &pump;
        q5::OpenEmulator(*machine, assembler.Code);
        q5::RunChecks checks(*machine);
        machine->Observer = &checks;
        q5::Run(*machine);  // to the first HALT: $8002 written
        if (cleared) {
            q5::ClearRam(*machine);
            // ClearRam is called from outside, not by an instruction of the program, so the checks
            // are told of it in a call of their own. Both belong together, and before the second
            // Run.
            checks.RamCleared();
        }
        machine->PC = static_cast<q5::Word>(machine->PC + 2);
        q5::Run(*machine);
        std::vector<std::string> texts;
        for (const q5::CheckHint& hint : checks.Hints()) texts.push_back(hint.Text.toStdString());
        if (cleared)
            EXPECT_EQ(texts,
                      std::vector<std::string>{"Zeile 8 (0x000E) liest das RAM-Wort 0x8002, bevor etwas "
                                               "hineingeschrieben wurde"});
        else
            EXPECT_EQ(texts, std::vector<std::string>{});
    }
}

// Each switch of the option set turns its own check off and leaves the others on.
TEST(RunChecksSwitchTest, EachSwitchTurnsOnlyItsCheckOff)
{
    // Ties a program to the hint kind it provokes and to the option that silences it. Switch is a
    // pointer to a bool member, so a single loop can turn off a different option for each row.
    struct SwitchCase {
        const char* Source;
        bool q5::OptionSet::*Switch;
        q5::CheckKind Kind;
        std::optional<std::uint64_t> ClockEvery = std::nullopt;  // with the interrupt enable on
    };
    const std::vector<SwitchCase> switches = {
        {"        LDW R1, 0(R3)\n        HALT\n", &q5::OptionSet::CheckUnwrittenRegister,
         q5::CheckKind::UnwrittenRegister},
        {Q5_TO_RAM "        LDW R2, 0(R1)\n        HALT\n", &q5::OptionSet::CheckUnwrittenRam,
         q5::CheckKind::UnwrittenRam},
        {"        JSR outer\n        HALT\nouter:  JSR inner\n        JMP R15\ninner:  JMP R15\n",
         &q5::OptionSet::CheckReturn, q5::CheckKind::Return},
        {Q5_TO_RAM "        JMP R1\n", &q5::OptionSet::CheckCodeWords, q5::CheckKind::CodeWords},
        {"        .EXTOP\n" Q5_TO_RAM "        MOV SP, R1\n        .PUSH R1\n        HALT\n",
         &q5::OptionSet::CheckStack, q5::CheckKind::Stack},
        {Q5_IRQ_LOOP "isr:    CMPEI R1, 5\n        RFI\n", &q5::OptionSet::CheckInterruptHandler,
         q5::CheckKind::InterruptHandler, 3},
        {"        MOVI R1, 0\nwait:   BR wait\n", &q5::OptionSet::CheckWaitLoop, q5::CheckKind::WaitLoop},
    };
    TableRows rows;
    for (const SwitchCase& c : switches) {
        rows.Row(c.Source, [&] {
            // A fresh option set for each row, so a switch turned off for one program is on again
            // for the next.
            q5::OptionSet options;
            // A row with a clock period also needs interrupts enabled, or the ticks would not
            // bring its handler to run.
            options.InterOPT = c.ClockEvery.has_value();
            std::vector<q5::CheckKind> kinds = HintKinds(c.Source, options, c.ClockEvery);
            // Shows first that the program does raise its hint with the default options. Without
            // this half, a program that provokes nothing would pass the second half as well.
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.Kind), kinds.end());
            // Member access binds tighter than .*, so this reads as options.*(c.Switch).
            options.*c.Switch = false;
            kinds = HintKinds(c.Source, options, c.ClockEvery);
            EXPECT_EQ(std::find(kinds.begin(), kinds.end(), c.Kind), kinds.end());
        });
    }
}

}  // namespace
