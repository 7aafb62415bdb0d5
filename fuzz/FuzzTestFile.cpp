// Feeds arbitrary bytes to q5 test's test-file reader. A file it accepts is graded: its
// fixture alone is the submission, each case runs (limit cut to keep inputs fast) and all
// three reports are built; the JSON and JUnit reports must read back as well-formed.
#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "grading/CaseRun.h"
#include "grading/Report.h"
#include "grading/TestFileReader.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace q5;

namespace {

constexpr std::uint64_t FuzzCaseLimit = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TestFileRead read = ParseTestFile(text, QStringLiteral("t.json"));
    if (!read.Error.isEmpty()) {
        if (!read.Error.startsWith(QStringLiteral("t.json:"))) __builtin_trap();
        return 0;
    }
    TestPlan& plan = read.Plan;
    if (plan.Cases.empty()) __builtin_trap();

    const auto assembler = std::make_unique<Assembler>();
    AssembleSource(*assembler, plan.Fixture.isEmpty() ? QStringList{QStringLiteral("HALT")} : plan.Fixture,
                   plan.Options);
    SubmissionResult result;
    result.File = QStringLiteral("fixture\x01.asm");  // a control character the XML report must not carry
    result.State = assembler->Errors.Empty() ? SubmissionState::Assembled : SubmissionState::NotAssembled;
    for (const ErrorEntry& entry : assembler->Errors.Entries)
        result.Errors.push_back({entry.Line, true, ErrorText(entry.Code)});
    for (TestCase& testCase : plan.Cases) {
        testCase.Limit = std::min(testCase.Limit, FuzzCaseLimit);
        CaseResult outcome;
        if (result.State == SubmissionState::Assembled) {
            const QRegularExpression pattern(testCase.Expect.TerminalPattern.value_or(QString()));
            outcome = RunCase(plan, testCase, assembler->Code, assembler->ExtendedOps,
                              testCase.Expect.TerminalPattern ? &pattern : nullptr);
            if (outcome.Instructions > testCase.Limit) __builtin_trap();
        } else {
            outcome.Failures << QStringLiteral("Abgabe assembliert nicht");
        }
        result.Cases.push_back(outcome);
    }

    const std::vector<SubmissionResult> results{result};
    const GradingRun run{QStringLiteral("t.json"), plan, results};
    CsvReport(run);
    QJsonParseError jsonError;
    QJsonDocument::fromJson(JsonReport(run), &jsonError);
    if (jsonError.error != QJsonParseError::NoError) __builtin_trap();
    QXmlStreamReader xml(JunitReport(run));
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) __builtin_trap();
    return 0;
}
