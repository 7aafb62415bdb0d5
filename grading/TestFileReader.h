// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/TestPlan.h"

#include <QByteArray>
#include <QString>

namespace q5 {

// A test file read, or why not: "FILE:LINE:COLUMN: message" where the place is known,
// "FILE: message" otherwise.
struct TestFileRead {
    TestPlan Plan;
    QString Error;
    bool Unreadable = false;  // the file itself could not be read: Error is "FILE: the system's message"
};

// The largest test file read: a course's cases fit many times over.
constexpr qint64 MaxTestFileBytes = qint64(16) * 1024 * 1024;

// Reads and checks a test file strictly: a syntax error, an unknown or repeated key, a
// value of the wrong type, a number out of range or a regular expression that does not
// compile is an error; nothing is silently ignored.
TestFileRead ReadTestFile(const QString& path);
TestFileRead ParseTestFile(const QByteArray& text, const QString& fileName);

}  // namespace q5
