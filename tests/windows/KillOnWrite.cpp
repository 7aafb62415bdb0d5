// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the real workbench by SaveUnderX.sh: ends the process with SIGKILL at the
// Q5_KILL_AT-th write, ftruncate or fsync on the file Q5_KILL_FILE, before it happens, as a
// crash or power cut would at that moment of a save.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int calls = 0;

void CountCall(int fd)
{
    const char* file = std::getenv("Q5_KILL_FILE");
    const char* at = std::getenv("Q5_KILL_AT");
    if (!file || !at) return;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    if (std::strcmp(path, file) == 0 && ++calls == std::atoi(at)) std::raise(SIGKILL);
}

template <typename Function> Function Real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    CountCall(fd);
    return real(fd, data, size);
}

int ftruncate(int fd, off_t length)
{
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    CountCall(fd);
    return real(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    static const auto real = Real<int (*)(int, off_t)>("ftruncate64");
    CountCall(fd);
    return real(fd, length);
}

int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    CountCall(fd);
    return real(fd);
}
}
