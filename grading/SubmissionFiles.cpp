// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/SubmissionFiles.h"

#include "assembler/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q5 {

namespace {

using FileId = std::pair<dev_t, ino_t>;

QString SystemMessage(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// Sources from Windows machines are often PROG.ASM, so the suffix is compared in any case.
bool IsSourceName(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    return lower.endsWith(".asm") || lower.endsWith(".zsm");
}

class Search {
public:
    explicit Search(SubmissionFiles& result) : m_result(result) {}

    // A file named on the command line, taken as it is unless it was taken before.
    void AddNamed(const QString& path)
    {
        struct stat status {};
        const bool exists = ::stat(EncodeFileName(path).constData(), &status) == 0;
        if (exists ? !Take({status.st_dev, status.st_ino}) : m_result.Files.contains(path)) return;
        m_result.Files << path;
    }

    // Every source below the folder, in the order of their paths; false when none.
    bool AddFolder(const QString& folder, const struct stat& status)
    {
        m_found.clear();
        m_folders.insert({status.st_dev, status.st_ino});
        // A list of folders still to read instead of recursion: a deep tree cannot overflow the stack.
        QByteArray top = EncodeFileName(folder);
        while (top.size() > 1 && top.endsWith('/')) top.chop(1);
        std::vector<QByteArray> pending{top};
        while (!pending.empty()) {
            const QByteArray path = std::move(pending.back());
            pending.pop_back();
            Read(path, pending);
        }
        std::sort(m_found.begin(), m_found.end());
        m_result.Files << m_found;
        return !m_found.isEmpty();
    }

private:
    bool Take(FileId file) { return m_files.insert(file).second; }

    void Unreadable(const QByteArray& path, const QString& why)
    {
        const QString name = DecodeFileName(path);
        m_found << name;
        m_result.Unreadable.insert(name, why);
    }

    void Read(const QByteArray& folder, std::vector<QByteArray>& pending)
    {
        DIR* dir = ::opendir(folder.constData());
        if (dir == nullptr) {
            Unreadable(folder, SystemMessage(errno));
            return;
        }
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                if (errno != 0) Unreadable(folder, SystemMessage(errno));
                break;
            }
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..") continue;
            Entry(folder == "/" ? folder + name : folder + '/' + name, name, pending);
        }
        ::closedir(dir);
    }

    void Entry(const QByteArray& path, const QByteArray& name, std::vector<QByteArray>& pending)
    {
        struct stat status {};
        if (::stat(path.constData(), &status) != 0) {
            // Whatever a link to nothing was meant to be, a folder or a source, it was not graded.
            Unreadable(path, SystemMessage(errno));
            return;
        }
        if (S_ISDIR(status.st_mode)) {
            if (m_folders.insert({status.st_dev, status.st_ino}).second) pending.push_back(path);
            return;
        }
        if (!IsSourceName(name) || name.startsWith("._")) return;
        if (!S_ISREG(status.st_mode)) {
            Unreadable(path, QStringLiteral("not a regular file"));
            return;
        }
        if (Take({status.st_dev, status.st_ino})) m_found << DecodeFileName(path);
    }

    SubmissionFiles& m_result;
    std::set<FileId> m_folders;
    std::set<FileId> m_files;
    QStringList m_found;
};

}  // namespace

SubmissionFiles FindSubmissions(const QStringList& arguments)
{
    SubmissionFiles result;
    Search search(result);
    for (const QString& argument : arguments) {
        struct stat status {};
        if (::stat(EncodeFileName(argument).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            search.AddNamed(argument);
            continue;
        }
        if (!search.AddFolder(argument, status)) result.EmptyFolders << argument;
    }
    return result;
}

}  // namespace q5
