// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

namespace q5 {

// The file a report goes to, claimed before grading starts so that a course run of hours
// never ends in a report that cannot be written. The report is written into a temporary
// file next to its target, which is renamed over the target only once it is complete: a
// platform never imports half a report, and a failed write leaves the old one.
class ReportFile {
public:
    explicit ReportFile(QString path) : m_path(std::move(path)) {}
    ~ReportFile();  // a report never finished leaves no temporary file behind
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Resolves links, refuses a target that is not a regular file, creates the temporary
    // file and writes a few kilobytes into it, so a folder that is not writable or a full
    // disk shows now. Empty, or "PATH: the system's message".
    QString Claim();

    // The real target after links, once claimed.
    QString Target() const { return m_target; }

    // Writes the report whole and renames it over the target. Empty, or the message.
    QString Commit(const QByteArray& bytes);

private:
    QString Failed(int error);

    QString m_path;
    QString m_target;
    QByteArray m_temporary;  // the temporary file's name, as the system spells it
    int m_fd = -1;
};

}  // namespace q5
