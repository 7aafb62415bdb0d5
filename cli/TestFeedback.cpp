// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TestFeedback.h"

#include "assembler/FileNames.h"
#include "grading/Feedback.h"
#include "grading/ReportFile.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <sys/stat.h>

using namespace q5;

namespace {

// Writes one feedback text per submission into a folder without ever replacing a submission. Claim
// must run first: it creates the folder and records the submissions' file ids, which Write
// compares with each target path that NameFor makes up.
std::optional<std::pair<quint64, quint64>> FileIdOf(const QString& path)
{
    struct stat status {};
    if (::stat(EncodeFileName(path).constData(), &status) != 0) return std::nullopt;
    return std::pair<quint64, quint64>(status.st_dev, status.st_ino);
}

}  // namespace

QString FeedbackFolder::Claim(const QStringList& submissions)
{
    std::error_code error;
    const QByteArray folder = EncodeFileName(m_folder);
    // With the error_code a failure comes back as a message and not as an exception; a folder that
    // already exists is no error.
    std::filesystem::create_directories(std::string(folder.constData(), std::size_t(folder.size())), error);
    if (error) return m_folder + QStringLiteral(": ") + QString::fromStdString(error.message());
    // Kept by device and inode, not by name, so a link in the folder that leads to a submission is
    // recognised too.
    for (const QString& submission : submissions)
        if (const auto id = FileIdOf(submission)) m_submissions.insert(*id);
    ReportFile probe(m_folder + QStringLiteral("/.q5-feedback"));  // never committed: its file goes again
    return probe.Claim();
}

QString FeedbackFolder::NameFor(const QString& submission)
{
    // The whole path goes into the name, with its slashes replaced: ./a/b.asm becomes a_b.asm.txt.
    QString name = submission;
    while (name.startsWith(QStringLiteral("./"))) name.remove(0, 2);
    while (name.startsWith(u'/')) name.remove(0, 1);
    name.replace(u'/', u'_');
    QString unique = name + QStringLiteral(".txt");
    // Different paths can give the same name: after a/b.asm, a submission a_b.asm gets
    // a_b.asm-2.txt.
    for (int n = 2; m_names.contains(unique); ++n) unique = name + QStringLiteral("-%1.txt").arg(n);
    m_names.insert(unique);
    return m_folder + u'/' + unique;
}

QString FeedbackFolder::Write(const GradingRun& run, const SubmissionResult& result)
{
    const QString path = NameFor(result.File);
    // Checked before the file is claimed. A path where nothing exists yet has no id and passes.
    if (const auto id = FileIdOf(path); id && m_submissions.contains(*id))
        return QStringLiteral("--feedback: '") + path + QStringLiteral("' is a submission");
    ReportFile file(path);
    if (QString error = file.Claim(); !error.isEmpty()) return error;
    return file.Commit(FeedbackText(run, result).toUtf8());
}
