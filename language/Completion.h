#pragma once

#include "language/SourceAnalysis.h"

#include <vector>

namespace q5 {

enum class CompletionKind : std::uint8_t { Mnemonic, Directive, Register, Label, Equate };

struct Completion {
    QString Text;  // as the assembler stores it: upper case
    CompletionKind Kind = CompletionKind::Mnemonic;
    QString Detail;  // operand form, or the symbol's value and line
};

// What may be written at the cursor of `lineText` (line `line`, 1-based): in the statement
// field the mnemonics and directives; in the operand field the registers and the labels
// visible from that line (local labels only inside their block); nothing in a comment or
// a string.
std::vector<Completion> CompletionsAt(const SourceAnalysis& analysis, const QString& lineText, std::int32_t line,
                                      qsizetype column);

}  // namespace q5
