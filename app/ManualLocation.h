// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Where the manual is, given what the build recorded.
struct ManualPlaces {
    QString FromProgram;  // relative to the program's folder, e.g. ../share/doc/<package>/index.html
    QUrl Configured;      // Q5_MANUAL_URL: a file or a web address
    QString SourceCopy;   // docs/index.html in the source tree
};

// The places the build recorded for this program.
ManualPlaces BuiltManualPlaces();

// The first of the manual's places that exists: beside the program (so an install under any
// prefix, or the package, opens its own copy), the configured address (a web address always
// counts), the source copy (a program run from its build folder). When none exists, the
// configured address, so the failure names it.
QUrl ManualUrl(const QString& programDir, const ManualPlaces& places);
