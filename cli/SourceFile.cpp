#include "cli/SourceFile.h"

#include "assembler/SourceText.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

SourceReadResult ReadSourceFile(const std::string& path)
{
    SourceReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.Error = std::strerror(errno);
        return result;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            result.Error = std::strerror(errno);  // EISDIR for a folder
            ::close(fd);
            return result;
        }
        bytes.append(buffer, count);
    }
    ::close(fd);
    result.Lines = SplitEditorLines(DecodeUtf8(bytes));
    return result;
}
