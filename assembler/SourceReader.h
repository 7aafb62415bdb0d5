// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace q5 {

// The largest source either tool reads: far more than any program for a 64 KiB machine,
// little enough that a device or a huge file opened by mistake is refused before it fills
// the memory.
constexpr qint64 MaxSourceBytes = qint64(64) * 1024 * 1024;

struct SourceRead {
    QStringList Lines;         // as the editor shows them
    bool Windows1252 = false;  // see DecodedSource
    bool Utf16 = false;        // see DecodedSource
    QString Error;             // the system's message or the size refusal; empty when read
    int ErrorNumber = 0;       // errno behind Error, 0 for the refusals of this reader
};

// Which files a reader takes: q5 reads pipes and FIFOs; the workbench's Open takes regular
// files only, since opening a FIFO that nobody writes to would wait for good.
enum class SourceKinds { Any, RegularOnly };

// Reads a source file for the editor's Open and for q5 alike. It is read in chunks, so a
// pipe or FIFO works and a device without end is refused once it passes the limit.
SourceRead ReadSource(const QString& path, qint64 limit = MaxSourceBytes, SourceKinds kinds = SourceKinds::Any);

// The refusal of a source above limit bytes.
QString SourceTooLargeMessage(qint64 limit);

inline const QString NotARegularFileMessage = QStringLiteral(
    "ist keine gewöhnliche Datei (sondern eine Pipe, ein Gerät oder ein Socket) und wird nicht geöffnet");

}  // namespace q5
