#pragma once

#include <QString>
#include <QStringList>

namespace q5 {

// The submissions named on the command line: a file stands for itself (whatever its name;
// a missing one is reported when it is read), a folder for every .asm and .zsm file below
// it, in the order of their paths.
struct SubmissionFiles {
    QStringList Files;
    QStringList EmptyFolders;  // folders that held no submission
};

SubmissionFiles FindSubmissions(const QStringList& arguments);

}  // namespace q5
