#include "grading/SubmissionFiles.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace q5 {

namespace {

// Sources from Windows machines are often PROG.ASM, so the suffix is compared in any case.
bool IsSourceFile(const QFileInfo& file)
{
    const QString suffix = file.suffix().toLower();
    return suffix == u"asm" || suffix == u"zsm";
}

}  // namespace

SubmissionFiles FindSubmissions(const QStringList& arguments)
{
    SubmissionFiles result;
    for (const QString& argument : arguments) {
        if (!QFileInfo(argument).isDir()) {
            result.Files << argument;
            continue;
        }
        // Symbolic links to folders are not followed, so a link loop cannot trap the search.
        QDirIterator it(argument, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext()) {
            const QFileInfo file = it.nextFileInfo();
            if (IsSourceFile(file)) found << file.filePath();
        }
        std::sort(found.begin(), found.end());
        if (found.isEmpty()) result.EmptyFolders << argument;
        result.Files << found;
    }
    return result;
}

}  // namespace q5
