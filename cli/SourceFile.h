// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <string>

// Reads a source file into editor lines as the workbench's Open does; on failure,
// "FILE: message".
struct SourceReadResult {
    QStringList Lines;
    std::string Error;
    bool Utf16 = false;  // read all the same; the user is told to save it as UTF-8
};
SourceReadResult ReadSourceFile(const std::string& path);
