#pragma once

#include <QStringList>

#include <string>

// Reads a source file into editor lines; on failure, the system's message.
struct SourceReadResult {
    QStringList Lines;
    std::string Error;
};
SourceReadResult ReadSourceFile(const std::string& path);
