#pragma once

#include <QString>

namespace q5 {

// The workbench speaks German, also where the system reports a file error; q5 keeps the
// system's own texts, which scripts and search engines know.
QString GermanFileError(int errorNumber);

// "PATH: text", unless the text already names the path.
QString FileMessage(const QString& path, const QString& text);

}  // namespace q5
