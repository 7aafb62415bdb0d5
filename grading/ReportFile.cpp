// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/ReportFile.h"

#include "assembler/FileNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q5 {

namespace {

// Enough to find a full disk or a quota at its end; the temporary file is emptied again.
constexpr qsizetype ProbeBytes = 16 * 1024;

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// The folder of a path, as the system spells it: "." for a bare name.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

}  // namespace

ReportFile::~ReportFile()
{
    if (m_fd >= 0) ::close(m_fd);
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
}

QString ReportFile::Failed(int error)
{
    return m_path + QStringLiteral(": ") + QString::fromStdString(std::generic_category().message(error));
}

QString ReportFile::Claim()
{
    QByteArray target = EncodeFileName(m_path);
    struct stat status {};
    if (::lstat(target.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // Written through the link, so the link stays and its target gets the report.
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved) == nullptr) return Failed(errno);
        target = resolved;
    }
    // A new report gets the mode a new file gets, an old one keeps its own.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
    if (::stat(target.constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return m_path + QStringLiteral(": not a regular file, no report is written there");
        mode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Failed(errno);
    }
    m_target = DecodeFileName(target);

    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = FolderOf(target) + "/." + target.mid(slash + 1) + ".XXXXXX";
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) return Failed(errno);
    m_temporary = name;
    if (::fchmod(m_fd, mode) != 0) return Failed(errno);
    const QByteArray probe(ProbeBytes, ' ');
    if (!WriteAll(m_fd, probe.constData(), probe.size()) || ::fsync(m_fd) != 0 || ::ftruncate(m_fd, 0) != 0 ||
        ::lseek(m_fd, 0, SEEK_SET) != 0)
        return Failed(errno);
    return QString();
}

QString ReportFile::Commit(const QByteArray& bytes)
{
    if (m_fd < 0) return Failed(EBADF);
    if (!WriteAll(m_fd, bytes.constData(), bytes.size()) || ::fsync(m_fd) != 0) return Failed(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return Failed(errno);
    if (::rename(m_temporary.constData(), EncodeFileName(m_target).constData()) != 0) return Failed(errno);
    m_temporary.clear();
    return QString();
}

}  // namespace q5
