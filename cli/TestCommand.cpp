// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TestCommand.h"

#include "assembler/FileNames.h"
#include "cli/OutputLine.h"
#include "cli/TestFeedback.h"
#include "cli/TestOutput.h"
#include "grading/Fixture.h"
#include "grading/Grader.h"
#include "grading/Report.h"
#include "grading/ReportFile.h"
#include "grading/SubmissionFiles.h"
#include "grading/TestFileReader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace q5;

namespace {

// Grades submissions against a test file and turns the outcome into output lines, reports,
// feedback files and an exit status. Checks come first, from the report names through the test
// file and its fixture to the submissions; then the report files and the feedback folder are
// claimed, and only then does grading start. Each graded submission passes through one callback,
// which prints it, writes its feedback and stores it for the summary and the reports.
QString Decoded(const std::string& name) { return DecodeFileName(QByteArray::fromStdString(name)); }

// The reports asked for, each claimed before grading so a long run cannot end unwritten.
struct Reports {
    // Formats and Files run in parallel with the settings' ReportFiles: index i means the same
    // report in all three, and the final commit loop relies on it.
    std::vector<ReportFormat> Formats;
    std::vector<std::unique_ptr<ReportFile>> Files;
};

// Checks the names and formats only: the usage errors, before anything is read.
std::optional<std::string> ReportUsageError(const TestSettings& settings, Reports& reports)
{
    for (std::size_t i = 0; i < settings.ReportFiles.size(); ++i) {
        const std::string& name = settings.ReportFiles[i];
        const std::optional<ReportFormat> format = ReportFormatOf(Decoded(name), settings.Gradescope);
        if (!format) return "--report: '" + name + "' does not end in .csv, .json, .xml or .html";
        // Each earlier pass added exactly one format, so Formats[j] belongs to ReportFiles[j]. Two
        // .csv names are refused here, while a .csv beside an .html is fine.
        for (std::size_t j = 0; j < i; ++j)
            if (reports.Formats[j] == *format)
                return "--report: '" + name + "' is the second report of its format (after '" +
                    settings.ReportFiles[j] + "')";
        reports.Formats.push_back(*format);
    }
    return std::nullopt;
}

// A report never takes the place of what it grades: the test file or any submission.
QString ClaimReports(const TestSettings& settings, const QString& testFile, const QStringList& submissions,
                     Reports& reports)
{
    for (const std::string& name : settings.ReportFiles) {
        const QString path = Decoded(name);
        // Compared before the path is claimed, so a refused name is never touched.
        if (IsSameFile(path, testFile))
            return QStringLiteral("--report: '") + path + QStringLiteral("' is the test file itself");
        for (const QString& submission : submissions)
            if (IsSameFile(path, submission))
                return QStringLiteral("--report: '") + path + QStringLiteral("' is the submission '") + submission +
                    u'\'';
        // The list owns the file from here until its commit. If a later claim fails, the caller
        // returns and the files claimed so far are dropped uncommitted.
        auto& file = reports.Files.emplace_back(std::make_unique<ReportFile>(path));
        if (const QString error = file->Claim(); !error.isEmpty()) return error;
    }
    return QString();
}

}  // namespace

ExitStatus TestCommand(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const TestSettings& settings = line.Test;
    Reports reports;
    if (const auto error = ReportUsageError(settings, reports)) {
        err << "q5: " << *error << "\n";
        return ExitStatus::UsageOrFile;
    }
    const QString testFile = Decoded(line.File);
    const TestFileRead read = ReadTestFile(testFile);
    if (!read.Error.isEmpty()) {
        // A file q5 cannot read is q5's complaint; a mistake inside it points at its place.
        WriteNamesLine(err, read.Unreadable ? QStringLiteral("q5: ") + read.Error : read.Error);
        return ExitStatus::UsageOrFile;
    }
    // A fixture that does not assemble would give every student 0 points for the test file's fault.
    if (const std::vector<FixtureError> faults = FixtureFaults(read.Plan); !faults.empty()) {
        // Lists every fault, not only the first, so the test file can be corrected in one go.
        for (const FixtureError& fault : faults)
            WriteNamesLine(err,
                           testFile + QStringLiteral(" (fixture):") + QString::number(fault.Line) +
                               QStringLiteral(": ") + fault.Text);
        return ExitStatus::UsageOrFile;
    }

    QStringList arguments;
    // Submissions start at operand 1; the test file has its own place in line.File.
    for (std::size_t i = 1; i < line.Operands.size(); ++i) arguments << Decoded(line.Operands[i]);
    const SubmissionFiles submissions = FindSubmissions(arguments);
    // A folder without sources is only reported. The command goes on as long as another argument
    // gave a submission.
    for (const QString& folder : submissions.EmptyFolders)
        WriteNamesLine(err, QStringLiteral("q5: ") + folder + QStringLiteral(": no .asm or .zsm files"));
    if (submissions.Files.isEmpty()) {
        err << "q5: no submission to grade\n";
        return ExitStatus::UsageOrFile;
    }
    const bool gradescope =
        std::find(reports.Formats.begin(), reports.Formats.end(), ReportFormat::Gradescope) != reports.Formats.end();
    // Can be checked only now, because a single folder argument may have given many files.
    if (gradescope && submissions.Files.size() != 1) {
        err << "q5: --report: Gradescope's results.json takes exactly one submission\n";
        return ExitStatus::UsageOrFile;
    }
    // Waits until the submissions are known, since each report path is compared with all of them.
    if (const QString error = ClaimReports(settings, testFile, submissions.Files, reports); !error.isEmpty()) {
        WriteNamesLine(err, QStringLiteral("q5: ") + error);
        return ExitStatus::UsageOrFile;
    }

    std::optional<FeedbackFolder> feedback;
    if (!settings.FeedbackFolder.empty()) {
        feedback.emplace(Decoded(settings.FeedbackFolder));
        if (const QString error = feedback->Claim(submissions.Files); !error.isEmpty()) {
            WriteNamesLine(err, QStringLiteral("q5: ") + error);
            return ExitStatus::UsageOrFile;
        }
    }

    std::vector<SubmissionResult> results;
    bool feedbackFailed = false;
    // Built while results is still empty. The callback fills results one by one, and the summary
    // and the reports then read them through run.
    const GradingRun run{testFile, read.Plan, results};
    bool allPassed = true;
    // A student checking their own file sees why each case failed, not only its name.
    const bool details = settings.Verbose || submissions.Files.size() == 1;
    GradeSubmissions(
        read.Plan, submissions.Files, settings.Jobs,
        [&](SubmissionResult&& result) {
            WriteSubmissionLines(run, result, details, out);
            // A feedback file that fails does not stop the grading: the other submissions still
            // get their results, and the flag changes the status at the end.
            if (const QString error = feedback ? feedback->Write(run, result) : QString(); !error.isEmpty()) {
                WriteNamesLine(err, QStringLiteral("q5: ") + error);
                feedbackFailed = true;
            }
            // Passes each submission's lines on at once, so a long grading shows its progress even
            // into a pipe.
            out.flush();
            for (const CaseResult& outcome : result.Cases) allPassed = allPassed && outcome.Passed;
            // Moved last, because the output, the feedback and the loop above still read result.
            results.push_back(std::move(result));
        },
        submissions.Unreadable);
    WriteSummary(run, details, out);

    for (std::size_t i = 0; i < reports.Files.size(); ++i) {
        // The first report that fails ends the command: those before it are already committed,
        // those after it are not written.
        if (const QString error = reports.Files[i]->Commit(ReportBytes(reports.Formats[i], run)); !error.isEmpty()) {
            WriteNamesLine(err, QStringLiteral("q5: ") + error);
            return ExitStatus::UsageOrFile;
        }
    }
    // A file error outranks failed cases, so CasesFailed means that all the output asked for was
    // written.
    if (feedbackFailed) return ExitStatus::UsageOrFile;
    return allPassed ? ExitStatus::Success : ExitStatus::CasesFailed;
}
