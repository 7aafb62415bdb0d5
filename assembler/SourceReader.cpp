// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceReader.h"

#include "assembler/FileNames.h"
#include "assembler/SourceText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q5 {

namespace {

// Loads a source file into editor lines while holding memory to a byte limit. ReadSource opens the
// path, checks what kind of file it got, lets ReadAll fetch the bytes, then decodes and splits
// them. Failures travel in the Error text: once it is set, no lines are produced.
constexpr qint64 ChunkBytes = 64 * 1024;
constexpr qint64 MiB = 1024 * 1024;

QString SystemMessage() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Reads until the end or one byte past the limit, whichever comes first; the buffer never
// grows beyond that.
bool ReadAll(int fd, qint64 limit, qint64 expected, QByteArray& bytes, QString& error, int& errorNumber)
{
    // The extra byte leaves room to notice that the limit was passed.
    bytes.reserve(std::min(expected, limit) + 1);
    while (bytes.size() <= limit) {
        // With a limit of 100000 the first request is 65536 bytes and, if that is filled, the
        // second is 34465, ending at 100001.
        const qint64 wanted = std::min(ChunkBytes, limit + 1 - bytes.size());
        // Doubling keeps the number of reallocations small on inputs of unknown size.
        if (bytes.capacity() < bytes.size() + wanted)
            bytes.reserve(std::min(std::max(bytes.capacity() * 2, bytes.size() + wanted), limit + 1));
        const qsizetype before = bytes.size();
        bytes.resize(before + wanted);
        const ssize_t count = ::read(fd, bytes.data() + before, static_cast<size_t>(wanted));
        // Cuts off the unfilled part after a short read; a count of -1 adds nothing.
        bytes.resize(before + std::max<ssize_t>(count, 0));
        if (count == 0) return true;
        // An interrupted read (EINTR) goes round the loop again.
        if (count < 0 && errno != EINTR) {
            errorNumber = errno;
            error = SystemMessage();  // EISDIR for a folder
            return false;
        }
    }
    // Reached only with limit + 1 bytes in hand; an input of exactly limit bytes still meets its
    // end above and succeeds.
    error = SourceTooLargeMessage(limit);
    return false;
}

}  // namespace

QString SourceTooLargeMessage(qint64 limit)
{
    // 67108864 gives "64 MiB", while 1000 gives "1000 Bytes".
    const QString size = limit % MiB == 0 ? QString::number(limit / MiB) + QStringLiteral(" MiB")
                                          : QString::number(limit) + QStringLiteral(" Bytes");
    return QStringLiteral("Die Datei ist größer als ") + size + QStringLiteral(" und wird nicht gelesen");
}

SourceRead ReadSource(const QString& path, qint64 limit, SourceKinds kinds)
{
    SourceRead result;
    // Without O_NONBLOCK, opening a FIFO waits until somebody opens it for writing.
    const int flags = O_RDONLY | O_CLOEXEC | (kinds == SourceKinds::RegularOnly ? O_NONBLOCK : 0);
    const int fd = ::open(EncodeFileName(path).constData(), flags);
    if (fd < 0) {
        result.ErrorNumber = errno;
        result.Error = SystemMessage();
        return result;
    }
    // A regular file tells its size: one too large is refused without reading it.
    struct stat status {};
    // When fstat fails, the file counts as not regular, and a reader that takes any kind goes on
    // in chunks.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    QByteArray bytes;
    if (kinds == SourceKinds::RegularOnly && !regular) {
        // A folder is reported with the system's own wording; other kinds get number 0 and this
        // reader's message.
        result.ErrorNumber = S_ISDIR(status.st_mode) ? EISDIR : 0;
        result.Error = result.ErrorNumber ? QString::fromLocal8Bit(std::strerror(EISDIR)) : NotARegularFileMessage;
    } else if (regular && status.st_size > limit)
        result.Error = SourceTooLargeMessage(limit);
    else
        ReadAll(fd, limit, regular ? status.st_size : ChunkBytes, bytes, result.Error, result.ErrorNumber);
    ::close(fd);
    if (!result.Error.isEmpty()) return result;
    DecodedSource text = DecodeSource(bytes);
    // The decoded text stands on its own, so the raw bytes can go before the lines are built.
    bytes.clear();
    result.Lines = SplitEditorLines(text.Text);
    result.Windows1252 = text.Windows1252;
    result.Utf16 = text.Utf16;
    return result;
}

}  // namespace q5
