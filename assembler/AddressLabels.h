// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/SymbolTable.h"
#include "isa/Word.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace q5 {

// The labels a disassembly may show for an address: labels visible outside all local
// blocks, the first one defined at an address winning. Local @ labels and .EQU values are
// left out, since the same text would mean another value elsewhere.
QHash<Word, QString> AddressLabels(const SymbolTable& symbols);

// The same, each label written as at its definition in sourceLines (the symbol table keeps
// names upper case); a label not found on its line keeps the table's spelling.
QHash<Word, QString> AddressLabels(const SymbolTable& symbols, const QStringList& sourceLines);

}  // namespace q5
