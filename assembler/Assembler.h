// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "assembler/ErrorList.h"
#include "assembler/SymbolTable.h"
#include "isa/Mnemonics.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

struct OptionSet;

// The operand value pass 1 read for an .ORG or .DEFS line, so pass 2 can refuse a line
// whose value changed between the passes (a forward reference pass 1 could not size).
using Pass1Operand = std::optional<std::int32_t>;

// All state of the assembler. It lives from one assemble command to the next: the
// emulator loads Code and reads ExtendedOps, the workbench shows Errors.
struct Assembler {
    Assembler();

    MnemonicTable Mnemonics;
    SymbolTable Symbols;
    CodeList Code;
    ErrorList Errors;
    bool ExtendedOps = false;          // set by .EXTOP; the emulator runs group 1 only then
    std::int32_t LineNumber = 0;       // pass 2's current line, 1-based
    std::int64_t LocationCounter = 0;  // byte address; 64 bits so no count can wrap it
    int StackRegister = 0;             // stack pointer of the two-word .PUSH/.POP
    LocalBlockState Blocks;
    QString SourceFileName = QStringLiteral("NoName.asm");
    QString BaseName;

    // Per source line (index line - 1): the value pass 1 read for .ORG and .DEFS.
    std::vector<Pass1Operand> Pass1Operands;

    // The listing while pass 2 writes it; open only when the listing option is on.
    bool ListingOpen = false;
    QByteArray Listing;

    // An error was recorded. The list is the only record, so nothing can disagree with it.
    bool HasErrors() const { return !Errors.Empty(); }
};

// Resets the per-assembly state and empties the lists, as the assemble command does first.
void ResetAssembler(Assembler& assembler);

// The last assembly no longer belongs to the source (it was edited, or New or Open replaced
// it): its code, symbols and errors go, so nothing is left for the emulator to load.
void ForgetAssembly(Assembler& assembler);

}  // namespace q5
