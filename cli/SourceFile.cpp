// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SourceFile.h"

#include "assembler/FileNames.h"
#include "assembler/SourceReader.h"

using namespace q5;

// Decodes the path for Qt, reads the file and moves its lines into the result; an error message
// gets the path in front as it was given.
SourceReadResult ReadSourceFile(const std::string& path)
{
    SourceRead source = ReadSource(DecodeFileName(QByteArray::fromStdString(path)));
    SourceReadResult result;
    result.Lines = std::move(source.Lines);
    result.Utf16 = source.Utf16;
    if (!source.Error.isEmpty()) result.Error = path + ": " + source.Error.toStdString();
    return result;
}
