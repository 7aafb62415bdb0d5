// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OutputLine.h"

#include "assembler/FileNames.h"

namespace {

// Writing by size lets a zero byte inside the text through. The line feed does not flush, so the
// output may stay buffered.
void WriteBytesLine(std::ostream& stream, const QByteArray& bytes)
{
    stream.write(bytes.constData(), bytes.size());
    stream.put('\n');
}

}  // namespace

void WriteLine(std::ostream& stream, const QString& text) { WriteBytesLine(stream, text.toUtf8()); }

void WriteNamesLine(std::ostream& stream, const QString& text) { WriteBytesLine(stream, q5::EncodeFileName(text)); }
