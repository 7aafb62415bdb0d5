// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace q5 {

// The workbench speaks German, also where the system reports a file error; q5 keeps the
// system's own texts, which scripts and search engines know.
QString GermanFileError(int errorNumber);

// The core's file errors read "PATH: system text" (q5 prints them so); the workbench shows
// the same error with the German text in place of the system's. Other texts stay.
QString GermanSystemMessage(const QString& message);

// "PATH: text", unless the text already names the path.
QString FileMessage(const QString& path, const QString& text);

}  // namespace q5
