// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/SymbolTable.h"
#include "isa/Mnemonics.h"
#include "language/SourceTokens.h"

#include <QString>

#include <vector>

namespace q5 {

// What one line did to the local-block state, for the lines after it.
struct ClassifiedLine {
    int Mnemonic = NoMnemonic;      // the table position the line's statement is read as
    bool LabelIsDuplicate = false;  // pass 1 then reads the label as the mnemonic
};

// Appends the tokens of one source line, left to right. It reads the line as pass 2 does
// (upper case up to the first double quote, so a register or number after a quote is
// none) and a label as pass 1 defines it (wholly upper case); symbols are looked up from
// the local-block state the line starts in. `definedSymbol` is the symbol pass 1 defined on
// this line, or -1.
ClassifiedLine ClassifyLine(const QString& sourceLine, std::int32_t lineNumber, int definedSymbol,
                            const MnemonicTable& mnemonics, const SymbolTable& symbols, const LocalBlockState& blocks,
                            std::vector<SourceToken>& tokens);

}  // namespace q5
