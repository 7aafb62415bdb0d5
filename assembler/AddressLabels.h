#pragma once

#include "assembler/SymbolTable.h"
#include "isa/Word.h"

#include <QHash>
#include <QString>

namespace q5 {

// The labels a disassembly may show for an address: labels visible outside all local
// blocks, the first one defined at an address winning. Local @ labels and .EQU values are
// left out, since the same text would mean another value elsewhere.
QHash<Word, QString> AddressLabels(const SymbolTable& symbols);

}  // namespace q5
