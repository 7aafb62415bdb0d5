// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

#include <vector>

namespace q5 {

enum class CompletionKind : std::uint8_t { Mnemonic, Directive, Register, Label, Equate };

struct Completion {
    // What is inserted: a mnemonic, directive or register in the case the word is being
    // typed in (the assembler reads either), a label as it is written where it is defined.
    QString Text;
    CompletionKind Kind = CompletionKind::Mnemonic;
    QString Detail;  // operand form, or the symbol's value and line
};

// What may be written at the cursor of `lineText` (line `line`, 1-based): in the statement
// field the mnemonics and directives; in the operand field the registers and the labels
// visible from that line (local labels only inside their block); nothing in a comment or
// a string.
std::vector<Completion> CompletionsAt(const SourceAnalysis& analysis, const QString& lineText, std::int32_t line,
                                      qsizetype column);

// The part of the line an item replaces: the word that ends at the cursor, its @ or . included.
ColumnSpan CompletedWord(const QString& lineText, qsizetype column);

}  // namespace q5
