// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Grader.h"
#include "grading/Report.h"
#include "grading/TestFileReader.h"
#include "tests/core/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace q5;

namespace fs = std::filesystem;

namespace {

// Prints 5, stores it at $8000 and on the display, and halts after 9 instructions.
const char* const FivePrinter =
    "        MOVI R2, 5\n"
    "        .PRDEZ R2\n"
    "        MOVI R1, 8\n"
    "        LSLI R1, 12\n"
    "        STW R2, 0(R1)\n"
    "        MOVI R3, 7\n"
    "        LSLI R3, 12\n"
    "        STW R2, 2(R3)\n"
    "        HALT\n";

// Carries a test from program text to failure text: Write puts the source in the temporary folder,
// Plan parses the JSON, Grade runs both, and Failures chains the three for a single case. It is
// the base of the TEST_F tests here and has nothing to do with the "fixture" key in a plan, which
// holds program lines assembled with the submission.
class Grading : public TempFolderTest {
protected:
    Grading() : TempFolderTest("q5-grading-") {}

    QString Write(const std::string& name, const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before the path goes to the grader. Writing a name again replaces
        // the old file, which lets a test call Failures many times with its fixed "prog.asm".
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return QString::fromStdString((m_dir / name).string());
    }

    static TestPlan Plan(const std::string& json)
    {
        const TestFileRead read = ParseTestFile(QByteArray::fromStdString(json), QStringLiteral("t.json"));
        // EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one. A faulty JSON therefore fails the test here, but the plan is
        // still handed on and graded.
        EXPECT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
        return read.Plan;
    }

    // The default of two jobs puts even the single-file tests through the grader's setting for
    // several jobs.
    static std::vector<SubmissionResult> Grade(const TestPlan& plan, const QStringList& files, unsigned jobs = 2)
    {
        std::vector<SubmissionResult> results;
        // The callback appends without a lock, and the vector is read as soon as the call returns.
        // This relies on GradeSubmissions delivering one result at a time and the last one before
        // it returns.
        GradeSubmissions(plan, files, jobs, [&](SubmissionResult&& result) { results.push_back(std::move(result)); });
        return results;
    }

    // One case of one program: its failures joined, empty when it passed.
    std::string Failures(const std::string& source, const std::string& caseJson, const std::string& options = "{}")
    {
        // Both arguments are pasted in as JSON text, so caseJson must be one complete case object
        // and options a complete object; "{}" leaves all options at their defaults.
        const TestPlan plan = Plan("{\"options\": " + options + ", \"cases\": [" + caseJson + "]}");
        const auto results = Grade(plan, {Write("prog.asm", source)});
        // A typing error in a test's program shows up here as a wrong state, besides the odd
        // failure text it leads to.
        EXPECT_EQ(results.at(0).State, SubmissionState::Assembled);
        const CaseResult& outcome = results.at(0).Cases.at(0);
        // Checked on each call, so a test that compares only the text also proves that the Passed
        // flag agrees with it.
        EXPECT_EQ(outcome.Passed, outcome.Failures.isEmpty());
        return outcome.Failures.join(QStringLiteral(" | ")).toStdString();
    }
};

}  // namespace

TEST_F(Grading, EachCheckPassesTheRightValueAndNamesAWrongOne)
{
    // The numbers follow from FivePrinter: 8 shifted left by 12 is $8000, where the 5 is stored,
    // and the word after it at $8002 stays 0. Instructions take two bytes, so HALT, the ninth, is
    // at 16, and the PC still points to it when the run is over.
    const struct {
        const char* expect;
        const char* failure;  // empty: the case passes
    } cases[] = {
        {R"({"terminal": "5\n"})", ""},
        {R"({"terminal": "6\n"})", R"(Terminal: erwartet "6\n", war "5\n")"},
        {R"({"terminalMatches": "^5\\n$"})", ""},
        {R"({"terminalMatches": "6"})", R"(Terminal passt nicht zu /6/: "5\n")"},
        {R"({"registers": {"R2": 5, "R1": "$8000", "PC": 16, "IR": "$F000"}})", ""},
        {R"({"registers": {"R2": 6}})", "R2: erwartet 0x0006, war 0x0005"},
        {R"({"memory": {"$8000": [5, 0]}})", ""},
        {R"({"memory": {"$8000": [5, 1]}})", "Speicher 0x8002: erwartet 0x0001, war 0x0000"},
        {R"({"display": 5})", ""},
        {R"({"display": 4})", "Anzeige: erwartet 0x0004, war 0x0005"},
        {R"({"carry": false})", ""},
        {R"({"carry": true})", "Carry: erwartet 1, war 0"},
        {R"({"end": "limit"})", "Ende: erwartet Befehlsgrenze erreicht, war HALT"},
        {R"({"end": "any", "messages": []})", ""},
        {R"({"messages": ["x"]})", R"(Emulatormeldungen: erwartet "x", waren "")"},
        {R"({"maxInstructions": 9})", ""},
        {R"({"maxInstructions": 8})", "Befehle: höchstens 8 erwartet, ausgeführt 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        // The whole text is compared. A second, unexpected failure would be joined on with " | "
        // and make the row fail, so each wrong value must cause exactly one message.
        EXPECT_EQ(Failures(FivePrinter, std::string(R"({"name": "a", "expect": )") + c.expect + "}"), c.failure);
    }
}

// A case that expects hints runs with the checks: what the case sets counts as written,
// the fixture's words as the program; the hints must be the ones listed, in order.
TEST_F(Grading, ACaseExpectingHintsRunsTheChecks)
{
    const char* const readsR2 = "        MOVI R1, 1\n        ADDU R1, R2\n        HALT\n";
    const char* const wait = "loop:   BR loop\n";
    // The rows also fix how strictly a list is matched: a bare name accepts the hint on whichever
    // line it is, an object with "line" only on that line, and a listed hint that does not come is
    // a failure too.
    const struct {
        const char* source;
        const char* testCase;
        const char* failure;  // empty: the case passes
    } cases[] = {
        {FivePrinter, R"({"name": "a", "expect": {"hints": []}})", ""},
        {readsR2, R"({"name": "a", "expect": {"hints": []}})",
         "Prüfhinweise: erwartet keine, waren unwrittenRegister in Zeile 2"},
        {readsR2, R"({"name": "a", "expect": {"hints": ["unwrittenRegister"]}})", ""},
        {readsR2, R"({"name": "a", "expect": {"hints": [{"check": "unwrittenRegister", "line": 2}]}})", ""},
        {readsR2, R"({"name": "a", "expect": {"hints": [{"check": "unwrittenRegister", "line": 3}]}})",
         "Prüfhinweise: erwartet unwrittenRegister in Zeile 3, waren unwrittenRegister in Zeile 2"},
        {readsR2, R"({"name": "a", "expect": {"hints": ["unwrittenRegister", "stack"]}})",
         "Prüfhinweise: erwartet unwrittenRegister, stack, waren unwrittenRegister in Zeile 2"},
        {readsR2, R"({"name": "a", "registers": {"R2": 4}, "expect": {"hints": []}})", ""},
        {"        MOVI R1, 8\n        LSLI R1, 12\n        LDW R2, 0(R1)\n        HALT\n",
         R"({"name": "a", "memory": {"$8000": 3}, "expect": {"registers": {"R2": 3}, "hints": []}})", ""},
        {wait, R"({"name": "a", "limit": 100, "expect": {"end": "limit", "hints": ["waitLoop"]}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testCase);
        EXPECT_EQ(Failures(c.source, c.testCase), c.failure);
    }

    // The hint's text names the test file's own words; without "hints" nothing is checked.
    const auto texts = [&](const char* source, const char* caseJson) {
        const auto results = Grade(Plan(std::string(R"({"cases": [)") + caseJson + "]}"), {Write("p.asm", source)});
        return results.at(0).Cases.at(0).Hints;
    };
    // An empty "hints" list still turns the checks on. The list found is read here, not the
    // verdict: the loop does produce a hint.
    const auto waited = texts(wait, R"({"name": "a", "limit": 100, "expect": {"end": "limit", "hints": []}})");
    // Both must hold before front() is used below, so they are ASSERTs that end the test.
    ASSERT_TRUE(waited.has_value());
    ASSERT_EQ(waited->size(), 1u);
    EXPECT_TRUE(waited->front().Text.endsWith(
        QStringLiteral("die Interrupts sind gesperrt (ohne \"interrupts\": true), und die Uhr steht")))
        << waited->front().Text.toStdString();
    // An absent optional means the checks did not run, which differs from an empty list, where
    // they ran and found nothing.
    EXPECT_FALSE(texts(readsR2, R"({"name": "a"})").has_value());

    // The fixture's words carry no line, yet they are the program: calling into the
    // submission and returning to them is no run outside it.
    const TestPlan plan = Plan(R"({"fixture": ["        JSR eins", "        .PRDEZ R2", "        HALT"],
        "cases": [{"name": "a", "expect": {"terminal": "1\n", "hints": []}}]})");
    // The JSR goes to eins, which sets R2 to 1 and returns through R15 to the plan's .PRDEZ. The
    // empty hint list passes only if neither the jump nor the return is reported.
    const auto results = Grade(plan, {Write("eins.asm", "eins:   MOVI R2, 1\n        JMP R15\n")});
    EXPECT_TRUE(results.at(0).Cases.at(0).Passed) << results[0].Cases[0].Failures.join(u'|').toStdString();
}

TEST_F(Grading, EveryRunEndsAndSaysHow)
{
    const char* const endless = "loop: BR loop\n";
    // LDW at address 2 reads from the odd address 1. With breakOnError the run ends there with the
    // PC already at 4, the address of HALT, which is not executed.
    const char* const oddRead = "        MOVI R1, 1\n        LDW R2, 0(R1)\n        HALT\n";
    const char* const oddReadMessage = "??? FETCH - Ungerade Adresse -- Adresse= 0x0001 (1) ???";
    EXPECT_EQ(Failures(endless, R"({"name": "a", "limit": 100, "expect": {"end": "limit", "maxInstructions": 100}})"),
              "");
    // A case that names no "end" expects HALT, so reaching the limit is a failure unless the case
    // asks for it, as the one above does.
    EXPECT_EQ(Failures(endless, R"({"name": "a", "limit": 100})"),
              "Ende: erwartet HALT, war Befehlsgrenze erreicht (100 Befehle, bei 0x0000, Zeile 1)");
    // Without "Break on error" the run goes on to HALT; the message is there all the same.
    EXPECT_EQ(Failures(oddRead, std::string(R"({"name": "a", "expect": {"messages": [")") + oddReadMessage + "\"]}}"),
              "");
    EXPECT_EQ(Failures(oddRead, R"({"name": "a", "expect": {"end": "error", "registers": {"PC": 4}}})",
                       R"({"breakOnError": true})"),
              "");
    EXPECT_EQ(Failures(oddRead, R"({"name": "a"})", R"({"breakOnError": true})"),
              std::string("Ende: erwartet HALT, war Emulatorfehler: ") + oddReadMessage);
}

TEST_F(Grading, TimedInputWaitsUntilTheProgramIsReady)
{
    // Counts keys only once its set-up is done (R7 = 1), halts at the third counted key.
    const char* const ready =
        "        MOVI R4, 0\n"
        "        MOVI R5, 0\n"
        "        MOVI R6, 0\n"
        "        MOVI R7, 1\n"
        "        .PRDEZ R7\n"
        "idle:   BR idle\n"
        "        .ORG $100\n"
        "isr:    CMPEI R7, 1\n"
        "        BF lost\n"
        "        ADDI R4, 1\n"
        "        CMPEI R4, 3\n"
        "        BT done\n"
        "lost:   RFI\n"
        "done:   .PRDEZ R4\n"
        "        HALT\n";
    const std::string interrupts = R"({"interrupts": true})";
    // The set-up takes five instructions and prints R7 last, so a "1" on the terminal proves that
    // keys will count. In the fifth row "a" comes too early and is lost, and "bc" brings R4 only
    // to 2. In the sixth no "2" is ever printed, so the keys never come. Both runs go on to the
    // limit.
    const struct {
        const char* input;
        const char* failures;
    } cases[] = {
        // At once, the keys arrive during the set-up and are lost.
        {R"("abc")", "Ende: erwartet HALT, war Befehlsgrenze erreicht (1000 Befehle, bei 0x000A, Zeile 6)"},
        {R"([{"text": "abc", "after": 10}])", ""},
        {R"([{"text": "abc", "afterReturn": 5}])", ""},
        {R"([{"text": "abc", "afterOutput": "1"}])", ""},
        {R"(["a", {"text": "bc", "afterOutput": "1"}])", "Ende: erwartet HALT, war Befehlsgrenze erreicht"},
        {R"([{"text": "abc", "afterOutput": "2"}])", "Ende: erwartet HALT, war Befehlsgrenze erreicht"},
        // The second text waited for was on the terminal with the first (the line's end).
        {R"([{"text": "a", "afterOutput": "1"}, {"text": "bc", "afterOutput": "\n"}])", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string failures =
            Failures(ready,
                     std::string(R"({"name": "a", "limit": 1000, "expect": {"terminalMatches": "^1"}, "input": )") +
                         c.input + "}",
                     interrupts);
        // Only the beginning is compared, as two rows leave out the instruction count and the
        // place where the run stopped.
        EXPECT_EQ(failures.substr(0, std::string(c.failures).size()), c.failures) << failures;
        // An empty prefix matches any text, so the rows that should pass need this second
        // comparison.
        if (*c.failures == 0) { EXPECT_EQ(failures, ""); }
    }
}

TEST_F(Grading, OutputWithoutEndStopsAtTheOutputLimit)
{
    // The program starts at address 0, so ptr lies at 2, behind the two-byte BR, and 2(R0) with R0
    // = 0 loads the address of the text. The zero word ends the string.
    const char* const chatty =
        "        BR start\n"
        "ptr:    .DEFW text\n"
        "start:  MOVI R0, 0\n"
        "        LDW R3, 2(R0)\n"
        "loop:   .PRSTR R3\n"
        "        BR loop\n"
        "text:   .ASCII \"ohne Ende \"\n"
        "        .DEFW 0\n";
    const char* const lines = "loop: .PRNEWLINE\n BR loop\n";
    EXPECT_EQ(Failures(chatty, R"({"name": "a", "outputLimit": 100})"),
              "Ende: erwartet HALT, war Ausgabegrenze erreicht (mehr als 100 Zeichen)");
    // Bare line ends count as output too, and a case may name the output limit as its expected
    // end.
    EXPECT_EQ(Failures(lines, R"({"name": "a", "outputLimit": 50, "expect": {"end": "output"}})"), "");
    // The terminal holds two characters with the line end, yet with a limit of 1 this short
    // program still reaches its HALT and passes.
    EXPECT_EQ(Failures(FivePrinter, R"({"name": "a", "outputLimit": 1, "expect": {"terminal": "5\n"}})"), "");
    // The default needs no setting: far below the instruction limit, the case is over.
    const auto results = Grade(Plan(R"({"limit": 100000000, "cases": [{"name": "a", "expect": {"end": "output"}}]})"),
                               {Write("chatty.asm", chatty)});
    ASSERT_TRUE(results.at(0).Cases.at(0).Passed) << results[0].Cases[0].Failures.join(u'|').toStdString();
    // A hundredth of the plan's own limit, so it was the output that ended the run and not the
    // instructions.
    EXPECT_LT(results[0].Cases[0].Instructions, 1000000u);
}

TEST_F(Grading, StartValuesAreSetAfterLoadingAndTheRunBeginsAtThePc)
{
    // The image puts 1 at $8000; the case's start value replaces it.
    const char* const source =
        "        LDW R2, 0(R1)\n"
        "        ADDU R2, R3\n"
        "        HALT\n"
        "other:  MOVI R2, 9\n"
        "        HALT\n"
        "        .ORG $8000\n"
        "        .DEFW 1\n";
    // R2 becomes 7 + 3 = 10. Had the image's 1 been loaded over the start value, it would be 4.
    EXPECT_EQ(Failures(source, R"({"name": "a", "registers": {"R1": "$8000", "R3": 3}, "memory": {"$8000": 7},
                                   "expect": {"registers": {"R2": 10}}})"),
              "");
    // Three two-byte instructions precede other, which puts it at 6. A run from 0 would halt at 4
    // and never set R2 to 9.
    EXPECT_EQ(Failures(source, R"({"name": "a", "registers": {"PC": 6}, "expect": {"registers": {"R2": 9}}})"), "");
}

TEST_F(Grading, InputAndClockArriveAsInterrupts)
{
    const fs::path examples = Q5_EXAMPLES_DIR;
    // A file that cannot be opened reads as an empty string, so a wrong examples folder shows up
    // as failures of the cases below.
    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Typed h, i, Enter and q: the echo, an empty line from Enter, then the count.
    EXPECT_EQ(Failures(read(examples / "terminal-interrupt.asm"),
                       R"({"name": "a", "input": "hi\nq", "expect": {"terminalMatches": "^hi\\n\\n[0-9]+\\n$"}})",
                       R"({"interrupts": true})"),
              "");
    // No keys are typed here: the clock given in the case is the only source of interrupts.
    EXPECT_EQ(Failures(read(examples / "clock-interrupt.asm"),
                       R"({"name": "a", "clock": 50, "expect": {"terminal": "5\n"}})", R"({"interrupts": true})"),
              "");
}

TEST_F(Grading, EachCaseRunsOnAFreshMachine)
{
    // Each case finds $8000 empty and the terminal blank, whatever the case before it left.
    const char* const source =
        "        MOVI R1, 8\n"
        "        LSLI R1, 12\n"
        "        LDW R2, 0(R1)\n"
        "        .PRDEZ R2\n"
        "        ADDI R2, 1\n"
        "        STW R2, 0(R1)\n"
        "        HALT\n";
    // The second case is the one that matters. If the first one's store survived, it would load 1,
    // print "1" and leave 2 at $8000.
    const TestPlan plan = Plan(R"({"cases": [
        {"name": "a", "expect": {"terminal": "0\n", "memory": {"$8000": 1}}},
        {"name": "b", "expect": {"terminal": "0\n", "memory": {"$8000": 1}}}]})");
    const auto results = Grade(plan, {Write("prog.asm", source)}, 1);
    EXPECT_TRUE(results.at(0).Cases.at(0).Passed);
    EXPECT_TRUE(results.at(0).Cases.at(1).Passed) << results.at(0).Cases.at(1).Failures.join(u'\n').toStdString();
}

TEST_F(Grading, ResultsComeInFileOrderWithAnyNumberOfJobs)
{
    // The display case has no "points" and counts 1, so a full score is 3. c.asm sets R2 but never
    // the display and gets 2; b.asm loops to the limit and gets 0.
    const TestPlan plan = Plan(R"({"limit": 2000, "cases": [
        {"name": "five", "points": 2, "expect": {"registers": {"R2": 5}}},
        {"name": "display", "expect": {"display": 5}}]})");
    // b.asm runs for 2000 instructions while the others halt after a few, so with several jobs
    // later files can be done before it. The results must come in file order all the same.
    const QStringList files = {Write("a.asm", FivePrinter), Write("b.asm", "loop: BR loop\n"),
                               Write("c.asm", "        MOVI R2, 5\n        HALT\n"), Write("d.asm", FivePrinter)};
    const auto summary = [&](unsigned jobs) {
        std::vector<std::string> lines;
        for (const SubmissionResult& result : Grade(plan, files, jobs))
            lines.push_back(result.File.toStdString() + " " + std::to_string(result.Points));
        return lines;
    };
    const auto one = summary(1);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], files[0].toStdString() + " 3.000000");
    EXPECT_EQ(one[1], files[1].toStdString() + " 0.000000");
    EXPECT_EQ(one[2], files[2].toStdString() + " 2.000000");
    // Three jobs are fewer than the four files and eight are more, so some have nothing to do.
    EXPECT_EQ(summary(3), one);
    EXPECT_EQ(summary(8), one);
}

TEST_F(Grading, AnUnreadableOrBrokenSubmissionScoresZeroAndTheRunGoesOn)
{
    const TestPlan plan = Plan(R"({"fixture": ["        JSR sub", "        HALT"], "cases": [
        {"name": "a", "expect": {"registers": {"R2": 5}}}]})");
    // missing.asm is never written. The broken file stands between it and the good one, which
    // shows that neither kind of failure keeps the next file from being graded.
    const QStringList files = {QString::fromStdString((m_dir / "missing.asm").string()),
                               Write("broken.asm", "sub:    MOVI R2, 5\n        MOVI R2\n        JMP R15\n"),
                               Write("good.asm", "sub:    MOVI R2, 5\n        JMP R15\n")};
    const auto results = Grade(plan, files);
    ASSERT_EQ(results.size(), 3u);

    EXPECT_EQ(results[0].State, SubmissionState::Unreadable);
    EXPECT_FALSE(results[0].ReadError.isEmpty());
    // Even an unread submission has an entry for the plan's case, with the reason as its failure,
    // so code that walks the cases needs no special path.
    EXPECT_EQ(results[0].Cases.at(0).Failures, QStringList{"Abgabe nicht lesbar"});

    // The error is on the submission's own line 2, not on line 4 of what was assembled.
    EXPECT_EQ(results[1].State, SubmissionState::NotAssembled);
    ASSERT_EQ(results[1].Errors.size(), 1u);
    EXPECT_EQ(results[1].Errors[0].Line, 2);
    EXPECT_FALSE(results[1].Errors[0].InFixture);
    EXPECT_EQ(results[1].Points, 0);

    EXPECT_EQ(results[2].State, SubmissionState::Assembled);
    EXPECT_EQ(results[2].Points, 1);
}

TEST_F(Grading, AnErrorInTheFixtureIsTheFixtures)
{
    const TestPlan plan = Plan(R"({"fixture": ["        JSR sub", "        MOVI R2"], "cases": [{"name": "a"}]})");
    const auto results = Grade(plan, {Write("s.asm", "sub:    JMP R15\n")});
    ASSERT_EQ(results.at(0).Errors.size(), 1u);
    // The line is counted within the fixture, and InFixture tells which of the two texts it
    // belongs to. The submission itself has no error.
    EXPECT_EQ(results[0].Errors[0].Line, 2);
    EXPECT_TRUE(results[0].Errors[0].InFixture);
}

// The workbench grades the editor's unsaved text: the same results as the file graded, and a
// stop leaves the cases not yet begun unrun, failed without a reason.
TEST_F(Grading, LinesGradeAsTheirFileAndStopBetweenCases)
{
    const TestPlan plan = Plan(R"({"cases": [{"name": "a", "expect": {"terminal": "5\n"}},
        {"name": "b", "points": 2, "expect": {"registers": {"R2": 6}}}, {"name": "c"}]})");
    const QString file = Write("prog.asm", FivePrinter);
    const SubmissionResult fromFile = Grade(plan, {file}).at(0);
    const QStringList lines = QString::fromLatin1(FivePrinter).split(u'\n');
    // The text ends with a line break, so the split leaves an empty last line, which must change
    // nothing against the graded file.
    const SubmissionResult fromLines = GradeLines(plan, lines, file, [] { return false; });
    ASSERT_EQ(fromLines.Cases.size(), 3U);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(fromLines.Cases[c].Passed, fromFile.Cases[c].Passed) << c;
        EXPECT_EQ(fromLines.Cases[c].Failures, fromFile.Cases[c].Failures) << c;
    }
    // Cases a and c count 1 each; c expects nothing but the default HALT. b wants 6 in R2, finds 5
    // and loses its 2 points.
    EXPECT_EQ(fromLines.Points, 2);

    int asked = 0;
    // The first question is answered with no and the later ones with yes, so a is graded, the run
    // stops before c, and only a's point remains.
    const SubmissionResult stopped = GradeLines(plan, lines, file, [&] { return ++asked > 1; });
    EXPECT_TRUE(stopped.Cases[0].Passed);
    EXPECT_FALSE(stopped.Cases[2].Passed);
    // No reason given is what tells an unrun case from a failed one, so Passed must not be derived
    // from an empty failure list.
    EXPECT_TRUE(stopped.Cases[2].Failures.isEmpty());
    EXPECT_EQ(stopped.Points, 1);

    const SubmissionResult broken = GradeLines(plan, {QStringLiteral("        MOVI R2,")}, file, [] { return false; });
    EXPECT_EQ(broken.State, SubmissionState::NotAssembled);
    // The error is reported for the submission as a whole, yet each case carries the reason, here
    // the second one.
    EXPECT_EQ(broken.Cases[1].Failures, QStringList{QStringLiteral("Abgabe assembliert nicht")});
}

TEST(ScoreDistribution, FewScoresEachManyInTenRanges)
{
    const TestPlan plan = [] {
        const TestFileRead read =
            ParseTestFile(R"({"cases": [{"name": "a", "points": 100}]})", QStringLiteral("t.json"));
        return read.Plan;
    }();
    // The middle result keeps its initial 0 points, so three results have two different scores and
    // get two bins, the highest score first.
    std::vector<SubmissionResult> results(3);
    results[0].Points = 100;
    results[2].Points = 100;
    EXPECT_EQ(ScoreDistribution({QString(), plan, results}).size(), 2u);
    EXPECT_EQ(ScoreDistribution({QString(), plan, results})[0].Label, QStringLiteral("100 Punkte"));
    EXPECT_EQ(ScoreDistribution({QString(), plan, results})[0].Count, 2u);
    results.resize(21);
    // 21 different scores are too many for a bin each and are gathered into ten ranges of ten
    // points.
    for (std::size_t i = 0; i < results.size(); ++i) results[i].Points = double(i * 5);  // 0, 5, ..., 100
    const std::vector<ScoreBin> bins = ScoreDistribution({QString(), plan, results});
    ASSERT_EQ(bins.size(), 10u);
    EXPECT_EQ(bins[0].Label, QStringLiteral("90 bis 100 Punkte"));
    EXPECT_EQ(bins[0].Count, 3u);  // 90, 95 and the full 100
    // The top range includes both its ends and holds three; the other nine share the remaining 18.
    // The sum shows that no score on a boundary is counted twice or dropped.
    std::size_t total = 0;
    for (const ScoreBin& bin : bins) total += bin.Count;
    EXPECT_EQ(total, 21u);
}
