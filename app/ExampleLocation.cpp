// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExampleLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Looks for the example programs in two places and returns the first that is an existing folder,
// with its path cleaned.
QString ExamplesFolder(const QString& programDir, const QString& fromProgram, const QString& sourceCopy)
{
    const auto isFolder = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); };
    const QString besideProgram = QDir::cleanPath(QDir(programDir).filePath(fromProgram));
    // An empty fromProgram would turn into the program's own folder, which exists, so it is ruled
    // out separately.
    if (!fromProgram.isEmpty() && isFolder(besideProgram)) return besideProgram;
    if (isFolder(sourceCopy)) return QDir::cleanPath(sourceCopy);
    return {};
}

QString BuiltExamplesFolder()
{
    return ExamplesFolder(QCoreApplication::applicationDirPath(), QStringLiteral(Q5_EXAMPLES_FROM_PROGRAM),
                          QStringLiteral(Q5_EXAMPLES_SOURCE_COPY));
}
