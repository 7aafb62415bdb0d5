// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ManualLocation.h"

#include <QDir>
#include <QFileInfo>

// Turns the places recorded at build time into the one address to open. ManualUrl tests local
// candidates on the disk in order of preference and returns a web address without trying to reach
// it.
ManualPlaces BuiltManualPlaces()
{
    return {QStringLiteral(Q5_MANUAL_FROM_PROGRAM), QUrl(QStringLiteral(Q5_MANUAL_URL)),
            QStringLiteral(Q5_MANUAL_SOURCE_COPY)};
}

QUrl ManualUrl(const QString& programDir, const ManualPlaces& places)
{
    // A folder of that name is no manual.
    const auto isFile = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); };

    // For a program in /opt/x/bin, ../share/doc/index.html becomes /opt/x/share/doc/index.html.
    const QString besideProgram = QDir::cleanPath(QDir(programDir).filePath(places.FromProgram));
    if (!places.FromProgram.isEmpty() && isFile(besideProgram)) return QUrl::fromLocalFile(besideProgram);
    const bool webAddress = !places.Configured.isEmpty() && !places.Configured.isLocalFile();
    if (webAddress || (places.Configured.isLocalFile() && isFile(places.Configured.toLocalFile())))
        return places.Configured;
    if (isFile(places.SourceCopy)) return QUrl::fromLocalFile(places.SourceCopy);
    return places.Configured;
}
