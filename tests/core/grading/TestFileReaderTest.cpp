// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/TestFileReader.h"
#include "grading/JsonLocator.h"
#include "grading/MachineRules.h"

#include <gtest/gtest.h>

using namespace q5;

namespace {

// Runs JSON test descriptions through the reader and checks what comes back: an error with its
// place for bad text, a filled plan for good text. Most tests go through one helper that hands the
// text to ParseTestFile in memory, so they need no file on disk; the missing-file test calls
// ReadTestFile with a path instead, and one check asks PositionAt directly. An empty Error is the
// mark of success, so tests that look into the Plan assert that first.
TestFileRead Parse(const std::string& text)
{
    // The name passed here becomes the prefix of the reported errors, which is why the expected
    // texts below start with "t.json:". Changing it breaks those rows.
    return ParseTestFile(QByteArray::fromStdString(text), QStringLiteral("t.json"));
}

}  // namespace

// The place points at the offending part: an unknown or repeated key is reported at the key, a bad
// value at the value. In {"cases": [{"name": 5}]} the 5 is the 21st character, hence 1:21, while
// the misspelt "limt" is reported where its opening quote stands, 2:2.
TEST(TestFileReader, RefusesEveryMistakeWithItsPlace)
{
    // Several rows sit one step past a limit that NumberEdges accepts: 65536 and -32769 are just
    // outside a word, and two words from $FFFE would put the second at 0x10000. Keep such pairs
    // together when a range changes, so that both sides of the edge stay covered.
    const struct {
        // UTF-8 bytes of the whole file. Characters beyond ASCII are spelled as hex escapes: E2 82
        // AC is the one character U+20AC, and the error must name that code point, not its bytes.
        const char* text;
        // A fragment of the message, not necessarily all of it. Rows that begin with "t.json:"
        // also pin line and column; the others pin only the path inside the JSON and the wording.
        // The syntax and regular expression rows stop after the colon, leaving the text that
        // follows unchecked.
        const char* error;
    } cases[] = {
        {"{\"cases\": [{\"name\": \"a\"},]}", "t.json:1:27: "},  // syntax: the parser's offset
        {"[1]", "t.json:1:1: expected an object with \"cases\""},
        {"", "t.json:1:1: the file is empty; expected an object with \"cases\""},
        {" \n\t\n", "t.json:1:1: the file is empty; expected an object with \"cases\""},
        {"{}", "t.json:1:1: the test file needs \"cases\""},
        {"{\"cases\": []}", "t.json:1:11: cases: expected an array of at least one case"},
        {"{\"cases\": [{\"name\": \"a\"}],\n \"limt\": 5}", "t.json:2:2: limt: unknown key"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"regs\": {}}}]}",
         "t.json:1:37: cases[0].expect.regs: unknown key"},
        {"{\"cases\": [{\"name\": \"a\"}], \"cases\": [{\"name\": \"b\"}]}", "t.json:1:28: cases: key given twice"},
        {"{\"cases\": [{\"points\": 1}]}", "t.json:1:12: cases[0]: a case needs a \"name\""},
        {"{\"cases\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}",
         "t.json:1:36: cases[1].name: another case has this name"},
        {"{\"cases\": [{\"name\": 5}]}", "t.json:1:21: cases[0].name: expected a string"},
        {"{\"cases\": [{\"name\": \"a\", \"limit\": 1.5}]}",
         "t.json:1:35: cases[0].limit: expected a whole number from 1 to 1000000000"},
        {"{\"cases\": [{\"name\": \"a\", \"limit\": 0}]}", "cases[0].limit: expected a whole number"},
        {"{\"cases\": [{\"name\": \"a\", \"clock\": \"10\"}]}", "cases[0].clock: expected a whole number"},
        {"{\"cases\": [{\"name\": \"a\", \"points\": -1}]}",
         "cases[0].points: expected points from 0 to 1000000 with at most two decimals"},
        {"{\"cases\": [{\"name\": \"a\", \"points\": 1e308}]}",
         "cases[0].points: expected points from 0 to 1000000 with at most two decimals"},
        {"{\"cases\": [{\"name\": \"a\", \"points\": 0.125}]}",
         "cases[0].points: expected points from 0 to 1000000 with at most two decimals"},
        {"{\"cases\": [{\"name\": \"a\", \"registers\": {\"R1\": 65536}}]}", "cases[0].registers.R1: expected a word"},
        {"{\"cases\": [{\"name\": \"a\", \"registers\": {\"R1\": -32769}}]}", "cases[0].registers.R1: expected a word"},
        {"{\"cases\": [{\"name\": \"a\", \"registers\": {\"R1\": \"$1G\"}}]}",
         "cases[0].registers.R1: expected a word"},
        {"{\"cases\": [{\"name\": \"a\", \"registers\": {\"R16\": 1}}]}",
         "t.json:1:40: cases[0].registers.R16: no register of that name"},
        {"{\"cases\": [{\"name\": \"a\", \"registers\": {\"IR\": 1}}]}",
         "cases[0].registers.IR: only R0..R15 and PC can be set"},
        {"{\"cases\": [{\"name\": \"a\", \"memory\": {\"$8001\": 1}}]}",
         "cases[0].memory.$8001: expected an even byte address"},
        {"{\"cases\": [{\"name\": \"a\", \"memory\": {\"$FFFE\": [1, 2]}}]}",
         "cases[0].memory.$FFFE: the words run past address $FFFE"},
        {"{\"cases\": [{\"name\": \"a\", \"memory\": {\"$8000\": []}}]}",
         "cases[0].memory.$8000: expected at least one word"},
        {"{\"cases\": [{\"name\": \"a\", \"memory\": {\"$8000\": [1, true]}}]}",
         "t.json:1:50: cases[0].memory.$8000[1]: expected a word"},
        {"{\"options\": {\"interrupts\": true}, \"cases\": [{\"name\": \"a\", \"input\": [{\"text\": \"q\"}]}]}",
         "cases[0].input[0]: expected one of \"after\", \"afterReturn\", \"afterOutput\""},
        {"{\"options\": {\"interrupts\": true}, \"cases\": [{\"name\": \"a\", \"input\": [{\"text\": \"q\", "
         "\"after\": 5, \"afterReturn\": 5}]}]}",
         "cases[0].input[0]: expected one of \"after\", \"afterReturn\", \"afterOutput\""},
        {"{\"options\": {\"interrupts\": true}, \"cases\": [{\"name\": \"a\", \"input\": [{\"text\": \"q\", "
         "\"after\": 0}]}]}",
         "cases[0].input[0].after: expected a whole number from 1"},
        {"{\"options\": {\"interrupts\": true}, \"cases\": [{\"name\": \"a\", \"input\": [{\"after\": 3}]}]}",
         "cases[0].input[0]: timed input needs \"text\""},
        {"{\"options\": {\"randomize\": -1}, \"cases\": [{\"name\": \"a\"}]}",
         "options.randomize: expected true, false or a seed from 0 to 4294967295"},
        {"{\"cases\": [{\"name\": \"a\", \"input\": \"q\"}]}",
         "t.json:1:35: cases[0].input: keys reach the program only by interrupt: set \"interrupts\": true in "
         "\"options\""},
        {"{\"options\": {\"interrupts\": true}, \"cases\": [{\"name\": \"a\", \"input\": \"\xE2\x82\xAC\"}]}",
         "cases[0].input: character U+20AC has no key on the terminal"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"terminalMatches\": \"(a\"}}]}",
         "t.json:1:56: cases[0].expect.terminalMatches: the regular expression does not compile: "},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"end\": \"stop\"}}]}",
         "cases[0].expect.end: expected \"halt\", \"limit\", \"output\", \"error\" or \"any\""},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"carry\": 1}}]}",
         "cases[0].expect.carry: expected true or false"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"messages\": \"x\"}}]}",
         "cases[0].expect.messages: expected an array of strings"},
        {"{\"options\": {\"listing\": true}, \"cases\": [{\"name\": \"a\"}]}",
         "t.json:1:14: options.listing: unknown key"},
        {"{\"options\": {\"isr\": \"none\"}, \"cases\": [{\"name\": \"a\"}]}", "options.isr: expected a word"},
        {"{\"fixture\": [\"HALT\\nHALT\"], \"cases\": [{\"name\": \"a\"}]}", "fixture[0]: one source line per string"},
        {"{\"fixture\": \"HALT\", \"cases\": [{\"name\": \"a\"}]}", "fixture: expected an array of source lines"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"hints\": \"waitLoop\"}}]}",
         "cases[0].expect.hints: expected an array of hints (check names), [] for none"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"hints\": [\"loop\"]}}]}",
         "t.json:1:47: cases[0].expect.hints[0]: unknown check; known: unwrittenRegister, unwrittenRam, "
         "interruptHandler, return, codeWords, stack, waitLoop"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"hints\": [{\"line\": 3}]}}]}",
         "cases[0].expect.hints[0]: a hint needs a \"check\""},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"hints\": [{\"check\": \"stack\", \"line\": 0}]}}]}",
         "cases[0].expect.hints[0].line: expected a line number from 1 to 65534"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"hints\": [{\"check\": \"stack\", \"lines\": 2}]}}]}",
         "cases[0].expect.hints[0].lines: unknown key"},
        {"{\"cases\": [{\"name\": \"a\", \"expect\": {\"hints\": [{\"check\": 7}]}}]}",
         "cases[0].expect.hints[0].check: expected a string"},
    };
    // The checks inside are EXPECTs, so one wrong message does not keep the later rows from
    // running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TestFileRead read = Parse(c.text);
        // A text that is wrongly accepted fails here too, because an empty Error contains none of
        // the fragments.
        EXPECT_TRUE(read.Error.contains(QString::fromUtf8(c.error))) << read.Error.toStdString();
    }
}

// The edges of a word and of memory: -32768 is the lowest word, a run may end on the last
// word at $FFFE, and a fraction is no word, in a start value and in an expectation alike.
TEST(TestFileReader, NumberEdges)
{
    // The memory run starts at $FFFC and has two words, so its second word lands on $FFFE, the
    // last even address. One word more would be refused.
    const TestFileRead read = Parse(R"({"cases": [{"name": "a",
        "registers": {"R1": -32768, "R2": 65535, "R3": "$FFFF"}, "memory": {"$FFFC": [1, -32768]},
        "expect": {"registers": {"R1": -1}, "memory": {"$FFFE": 65535}}}]})");
    // Has to be an ASSERT: after a failed parse there may be no case to index, and the next line
    // would read past the end of Cases.
    ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    const TestCase& a = read.Plan.Cases[0];
    ASSERT_EQ(a.Registers.size(), 3u);
    // Negative numbers are stored as their 16-bit two's complement: -32768 + 65536 = 32768 =
    // 0x8000. In the same way -1 in the expectation below becomes 0xFFFF, the same word as 65535
    // and "$FFFF".
    EXPECT_EQ(a.Registers[0].Value, 0x8000);
    EXPECT_EQ(a.Registers[1].Value, 0xFFFF);
    EXPECT_EQ(a.Registers[2].Value, 0xFFFF);
    ASSERT_EQ(a.Memory.size(), 1u);
    EXPECT_EQ(a.Memory[0].Address, 0xFFFC);
    EXPECT_EQ(a.Memory[0].Words, (std::vector<Word>{1, 0x8000}));
    ASSERT_EQ(a.Expect.Memory.size(), 1u);
    EXPECT_EQ(a.Expect.Memory[0].Address, 0xFFFE);
    EXPECT_EQ(a.Expect.Registers[0].Value, 0xFFFF);

    // Values that a careless conversion would let through: cutting off the fraction turns -0.5 and
    // 0.25 into 0, and keeping 16 bits turns the address 65536 into 0. Only the refusal is checked
    // here, not its wording.
    for (const char* refused : {
             R"({"cases": [{"name": "a", "registers": {"R1": 1.5}}]})",
             R"({"cases": [{"name": "a", "registers": {"R1": -0.5}}]})",
             R"({"cases": [{"name": "a", "memory": {"$8000": [2.5]}}]})",
             R"({"cases": [{"name": "a", "expect": {"registers": {"R1": 0.25}}}]})",
             R"({"cases": [{"name": "a", "memory": {"65536": 1}}]})",
         }) {
        SCOPED_TRACE(refused);
        const TestFileRead result = Parse(refused);
        EXPECT_FALSE(result.Error.isEmpty());
    }
}

TEST(TestFileReader, ColumnsCountCharactersNotBytes)
{
    // The two bytes of "ü" are one column, as an editor shows them.
    EXPECT_EQ(Parse("{\"title\": \"\xC3\xBC\", \"cases\": []}").Error,
              QStringLiteral("t.json:1:25: cases: expected an array of at least one case"));
    const TextPosition position = PositionAt(QByteArray("ab\n\xC3\xBC\xC3\xBCx"), 7);
    EXPECT_EQ(position.Line, 2);
    EXPECT_EQ(position.Column, 3);
}

TEST(TestFileReader, ReadsAWholeFile)
{
    const TestFileRead read = Parse(R"({
      "title": "Übung",
      "options": {"wordOffset": true, "trap": true, "mmu": true, "interrupts": true, "isr": "$200",
                  "dollar": true, "breakOnError": true},
      "fixture": ["  JSR sub", "  HALT"],
      "limit": 5000,
      "cases": [
        {"name": "a", "points": 2.5, "hint": "Tipp", "input": "h\n\u00ff", "clock": 40,
         "registers": {"R0": -1, "PC": "0x10"}, "memory": {"32768": [1, "%11"], "$9000": 7},
         "expect": {"terminal": "x\n", "terminalMatches": "^x", "registers": {"SP": 3, "EPC": 4},
                    "memory": {"$8000": 1}, "display": "$37", "carry": true, "end": "limit",
                    "messages": ["m"], "maxInstructions": 99}},
        {"name": "b", "limit": 7}
      ]})");
    ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    const TestPlan& plan = read.Plan;
    EXPECT_EQ(plan.Title, QStringLiteral("Übung"));
    // The JSON key has the opposite sense to the field: "wordOffset": true must clear ByteOffset.
    EXPECT_FALSE(plan.Options.ByteOffset);
    EXPECT_TRUE(plan.Options.Trap_opt && plan.Options.MMUopt && plan.Options.InterOPT && plan.Options.dolopt);
    EXPECT_TRUE(plan.BreakOnError);
    EXPECT_EQ(plan.Options.IsrAddress, 0x200);
    // None of these has a key in the file above, so reading the other options must leave them off.
    EXPECT_FALSE(plan.Options.List_opt || plan.Options.ROMRAM_opt || plan.Options.Altb || plan.Options.simuram);
    EXPECT_EQ(plan.Fixture, QStringList({"  JSR sub", "  HALT"}));
    ASSERT_EQ(plan.Cases.size(), 2u);
    // Case "a" gives 2.5 points, and "b", which names none, counts 1.
    EXPECT_DOUBLE_EQ(MaxPoints(plan), 3.5);

    const TestCase& a = plan.Cases[0];
    EXPECT_EQ(a.Hint, QStringLiteral("Tipp"));
    ASSERT_EQ(a.Input.size(), 1u);
    EXPECT_EQ(a.Input[0].When, TimedInput::Moment::AtOnce);
    // U+00FF becomes the single key code 0xFF, not the two bytes it has in UTF-8.
    EXPECT_EQ(a.Input[0].Keys, (std::vector<std::uint8_t>{'h', 13, 0xFF}));  // a line feed types Enter
    EXPECT_EQ(a.ClockEvery, 40u);
    // Case "a" has no limit of its own and takes the file's 5000; case "b" below overrides it with
    // 7.
    EXPECT_EQ(a.Limit, 5000u);
    // Members come in the order of their keys, whatever the file's order.
    ASSERT_EQ(a.Registers.size(), 2u);
    EXPECT_EQ(RegisterRowName(a.Registers[0].Row), QStringLiteral("PC"));
    EXPECT_EQ(a.Registers[0].Value, 0x10);
    EXPECT_EQ(RegisterRowName(a.Registers[1].Row), QStringLiteral("R0"));
    EXPECT_EQ(a.Registers[1].Value, 0xFFFF);
    ASSERT_EQ(a.Memory.size(), 2u);
    // Keys sort as text, not as addresses: "$" comes before "3", so "$9000" precedes "32768"
    // although 0x9000 is the higher address.
    EXPECT_EQ(a.Memory[0].Address, 0x9000);
    // A bare number is read as a run of one word, so the plan has the same shape for 7 as for [7].
    EXPECT_EQ(a.Memory[0].Words, (std::vector<Word>{7}));
    EXPECT_EQ(a.Memory[1].Address, 0x8000);
    // Number strings may be binary: "%11" is 3.
    EXPECT_EQ(a.Memory[1].Words, (std::vector<Word>{1, 3}));

    const CaseExpectation& expect = a.Expect;
    EXPECT_EQ(expect.Terminal, QStringLiteral("x\n"));
    EXPECT_EQ(expect.TerminalPattern, QStringLiteral("^x"));
    // Expectations accept SP and EPC, whereas start values are limited to R0..R15 and PC.
    EXPECT_EQ(expect.Registers.size(), 2u);
    EXPECT_EQ(expect.Display, 0x37);
    EXPECT_EQ(expect.Carry, true);
    EXPECT_EQ(expect.End, RunEnd::Limit);
    EXPECT_EQ(expect.Messages, QStringList{"m"});
    EXPECT_EQ(expect.MaxInstructions, 99u);

    const TestCase& b = plan.Cases[1];
    EXPECT_DOUBLE_EQ(b.Points, 1);
    EXPECT_EQ(b.Limit, 7u);
    EXPECT_EQ(b.Expect.End, RunEnd::Halt);  // the default: a case must end at HALT
    // Expectations the case leaves out must test as unset.
    EXPECT_FALSE(b.Expect.Terminal || b.Expect.Carry || b.Expect.Messages);
}

TEST(TestFileReader, WithoutALimitACaseGetsTheDefault)
{
    const TestFileRead read = Parse(R"({"cases": [{"name": "a"}]})");
    ASSERT_TRUE(read.Error.isEmpty());
    // The last step of the fallback: the case's own limit, then the file's, then this constant.
    EXPECT_EQ(read.Plan.Cases[0].Limit, DefaultCaseLimit);
}

TEST(TestFileReader, AMissingFileIsNamed)
{
    const TestFileRead read = ReadTestFile(QStringLiteral("/nonexistent/t.json"));
    // The error must open with the path exactly as it was passed in; the reason after the colon is
    // left open.
    EXPECT_TRUE(read.Error.startsWith(QStringLiteral("/nonexistent/t.json: "))) << read.Error.toStdString();
}
