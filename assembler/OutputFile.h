// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace q5 {

// One output file of the assembler, opened under the name the system spells (see
// FileNames.h). It is never the source file: whatever names lead to it, that file is
// refused before anything is truncated.
class OutputFile {
public:
    explicit OutputFile(QString path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file; "PATH: message" on failure.
    QString Create(const QString& sourcePath);
    // Writes the whole contents and closes the file; "PATH: message" on failure.
    QString Finish(const QByteArray& contents);

private:
    QString Failure(const QString& message) const;

    QString m_path;
    int m_fd = -1;
};

inline const QString OutputIsSourceMessage = QStringLiteral("ist die Quelldatei und wird nicht überschrieben");

}  // namespace q5
