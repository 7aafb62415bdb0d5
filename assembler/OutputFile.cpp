// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/OutputFile.h"

#include "assembler/FileNames.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace q5 {

namespace {

// Creates one output file and writes it with plain system calls, returning an empty string on
// success. Create must succeed before Finish, which runs once because it gives up the descriptor.
// Messages come from errno, so it must be read before another call can change it.
QString SystemMessage() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

OutputFile::OutputFile(QString path) : m_path(std::move(path)) {}

OutputFile::~OutputFile()
{
    // Reached with an open descriptor only when Create succeeded and Finish was not called.
    if (m_fd >= 0) ::close(m_fd);
}

QString OutputFile::Create(const QString& sourcePath)
{
    if (IsSameFile(m_path, sourcePath)) return Failure(OutputIsSourceMessage);
    m_fd = ::open(EncodeFileName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return m_fd < 0 ? Failure(SystemMessage()) : QString();
}

QString OutputFile::Finish(const QByteArray& contents)
{
    const char* data = contents.constData();
    qsizetype left = contents.size();
    QString error;
    while (left > 0) {
        const ssize_t count = ::write(m_fd, data, static_cast<size_t>(left));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // A write that returns 0 sets no errno, so the message would otherwise name some older
            // error.
            if (count == 0) errno = EIO;
            error = Failure(SystemMessage());
            break;
        }
        data += count;
        left -= count;
    }
    // A full disk may show only when the file is closed.
    if (::close(m_fd) != 0 && error.isEmpty()) error = Failure(SystemMessage());
    // Cleared even if closing failed, so the destructor cannot close a number that may belong to
    // another file by then.
    m_fd = -1;
    return error;
}

QString OutputFile::Failure(const QString& message) const { return m_path + QStringLiteral(": ") + message; }

}  // namespace q5
