// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/ErrorList.h"

#include <cstdint>

namespace q5 {

// What a piece of a source line is, as the assembler reads it.
enum class TokenKind : std::uint8_t {
    Mnemonic,
    Directive,
    Register,
    Number,
    MalformedNumber,  // looks like a number but the assembler refuses it
    Label,            // a label defined on this line
    LocalLabel,       // an @ label defined on this line
    LabelReference,
    LocalLabelReference,
    String,  // the string of .ASCII/.ASSHO with its quotes
    Comment,
};

struct SourceToken {
    std::int32_t Line = 0;  // 1-based, as in the error list
    ColumnSpan Columns = {};
    TokenKind Kind = TokenKind::Comment;
    int Symbol = -1;         // labels and references: index in the symbol table; -1 undefined
    int Mnemonic = 0;        // mnemonics and directives: the table position
    std::int32_t Value = 0;  // numbers
};

inline bool IsLabelKind(TokenKind kind)
{
    return kind == TokenKind::Label || kind == TokenKind::LocalLabel || kind == TokenKind::LabelReference ||
        kind == TokenKind::LocalLabelReference;
}

inline bool IsDefinitionKind(TokenKind kind) { return kind == TokenKind::Label || kind == TokenKind::LocalLabel; }

}  // namespace q5
