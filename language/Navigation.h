// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/SourceAnalysis.h"

#include <optional>
#include <vector>

namespace q5 {

struct SourceLocation {
    std::int32_t Line = 0;  // 1-based
    ColumnSpan Columns = {};
};

// The definition of the label at the cursor (a reference or the definition itself), as
// the assembler resolves the name from that line.
std::optional<SourceLocation> DefinitionAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column);

// Every token that names the same symbol as the one at the cursor, in source order; the
// definition itself only when asked. A local label of one block is never a reference to
// the same name in another.
std::vector<SourceLocation> ReferencesAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column,
                                         bool includeDefinition);

// A label or equate for an outline.
struct DocumentSymbol {
    QString Name;
    bool IsEquate = false;
    std::int32_t Value = 0;
    SourceLocation Definition;
};

// Every symbol pass 1 defined, in source order.
std::vector<DocumentSymbol> DocumentSymbols(const SourceAnalysis& analysis);

}  // namespace q5
