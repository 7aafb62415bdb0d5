// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/SymbolTable.h"
#include "language/SourceTokens.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace q5 {

struct OptionSet;

// The code of the diagnostic that stands for the pass-1 abort, and of a check's warning.
constexpr std::int32_t Pass1Abort = -1;
constexpr std::int32_t CheckWarning = -2;

// One error as the assemble command would report it, with the columns of the token at
// fault. The pass-1 abort is a diagnostic of its own after pass 1's errors.
struct Diagnostic {
    std::int32_t Line = 0;  // 1-based
    ColumnSpan Columns = {};
    std::int32_t Code = Pass1Abort;  // the error code
    QString Text;                    // German, as the error list shows it after "Fehler in Zeile N: "
    const char* Switch = nullptr;    // a check's warning: the option that turns it off
};

// Where a line's tokens lie in SourceAnalysis::Tokens, and the block state it starts in.
struct LineTokens {
    std::int32_t First = 0;
    std::int32_t Count = 0;
    LocalBlockState Blocks = {};
};

// Everything the editor services answer from, for one version of the text.
struct SourceAnalysis {
    std::vector<Diagnostic> Diagnostics;  // in the error list's order
    // What the checks would point out at run time and the code shows for certain
    // (StaticChecks.h), by line; only for a source without errors.
    std::vector<Diagnostic> Warnings;
    bool Pass1Aborted = false;
    std::vector<SourceToken> Tokens;  // by line, then column
    std::vector<LineTokens> Lines;    // one per source line
    SymbolTable Symbols;              // as pass 1 left it
    std::vector<QString> Spellings;   // per symbol: its name as written where it is defined

    // The token at a 0-based column of a 1-based line: the one that contains it, else one
    // that ends right there (a cursor just behind a word); nullptr when none.
    const SourceToken* TokenAt(std::int32_t line, qsizetype column) const;

    // The block state a line is read in; after the last line, the state at the end.
    LocalBlockState BlocksAt(std::int32_t line) const;
};

// Runs both passes of the assembler on an assembler state of its own (no file is written,
// no list of the assemble command is touched) and reads every line for its tokens.
SourceAnalysis AnalyseSource(const QStringList& lines, const OptionSet& options);

}  // namespace q5
