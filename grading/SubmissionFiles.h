// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace q5 {

// The submissions named on the command line: a file stands for itself (whatever its name;
// a missing one is reported when it is read), a folder for every .asm and .zsm file below
// it, in the order of their paths. Links are followed, each folder and file taken once, so
// a link loop ends and a file reached twice is graded once. AppleDouble files ("._name.asm",
// left by macOS archives) are no submissions.
struct SubmissionFiles {
    QStringList Files;
    // Paths among Files met in a folder that cannot be read (a folder without permission, a
    // link to nothing, a source that is no regular file): why, in the system's words.
    QHash<QString, QString> Unreadable;
    QStringList EmptyFolders;  // folders that held no submission
};

SubmissionFiles FindSubmissions(const QStringList& arguments);

}  // namespace q5
