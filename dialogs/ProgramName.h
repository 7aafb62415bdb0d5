// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The name the user knows the program by: the main window's caption starts with it and every
// message box carries it as its title.
inline QString ProgramName() { return QStringLiteral("R5-ADO"); }
