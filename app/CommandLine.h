// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the workbench's command line asks for. Qt takes its own options (-platform NAME and
// the like) out of the arguments before this reads them.
struct WorkbenchArguments {
    enum class Action { OpenWindow, PrintUsage, PrintVersion, UsageError };
    Action What = Action::OpenWindow;
    QString File;   // empty: the window starts with a new source
    QString Error;  // for UsageError, without the program's name
};

// The arguments after the program's name. --help and --version win wherever they stand
// before "--", so they answer even next to a mistake; after "--" every argument is a file.
WorkbenchArguments ParseWorkbenchArguments(const QStringList& arguments);

QString WorkbenchUsageText();
QString WorkbenchVersionText();
