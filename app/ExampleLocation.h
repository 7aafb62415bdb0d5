// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder of the installed example programs: beside the program (fromProgram, relative
// to its folder), so an install under any prefix finds its own copy, else the source tree's
// examples/ for a program run from its build folder. Empty when neither exists.
QString ExamplesFolder(const QString& programDir, const QString& fromProgram, const QString& sourceCopy);

// ExamplesFolder with the places this program was built with.
QString BuiltExamplesFolder();
