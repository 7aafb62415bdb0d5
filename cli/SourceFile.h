#pragma once

#include <QStringList>

#include <string>

// Reads a source file into editor lines as the workbench's Open does; on failure,
// "FILE: message".
struct SourceReadResult {
    QStringList Lines;
    std::string Error;
};
SourceReadResult ReadSourceFile(const std::string& path);
