// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace q5 {

struct Assembler;

// The output file names: the source name without an .asm or .zsm extension (any case);
// with any other extension, or none, the whole name.
QString BaseNameOf(const QString& sourceFileName);

inline const QString SimulationRamFileName = QStringLiteral("democom.ram");

// File contents, built from the code list and the symbol table.
struct ImageFiles {
    QByteArray Rom;
    QByteArray Ram;
};
ImageFiles BuildImageFiles(const Assembler& assembler);
QByteArray BuildCodeFile(const Assembler& assembler);
QByteArray BuildSimulationRam(const Assembler& assembler);

}  // namespace q5
