// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Navigation.h"

namespace q5 {

namespace {

// Answers where a symbol is defined and used, and lists all symbols for an outline. DefinitionAt
// and ReferencesAt first turn the cursor into a symbol index, with -1 for no label or an
// unresolved one, and DefinitionOf turns an index into a place. Names are not compared here: the
// tokens already carry the index they were resolved to.
int SymbolAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column)
{
    const SourceToken* token = analysis.TokenAt(line, column);
    return token && IsLabelKind(token->Kind) ? token->Symbol : -1;
}

// The label token on the symbol's own line.
SourceLocation DefinitionOf(const SourceAnalysis& analysis, int symbol)
{
    // The symbol must be a valid index, so callers rule out -1 first. Lines count from 1, the
    // vector from 0.
    const std::int32_t line = analysis.Symbols[symbol].Line;
    const LineTokens& range = analysis.Lines[line - 1];
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i)
        if (IsDefinitionKind(analysis.Tokens[i].Kind)) return {line, analysis.Tokens[i].Columns};
    // With no definition token on that line, the line is still given, with an empty span at column
    // 0.
    return {line, {0, 0}};
}

}  // namespace

std::optional<SourceLocation> DefinitionAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column)
{
    const int symbol = SymbolAt(analysis, line, column);
    if (symbol < 0) return std::nullopt;
    return DefinitionOf(analysis, symbol);
}

std::vector<SourceLocation> ReferencesAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column,
                                         bool includeDefinition)
{
    std::vector<SourceLocation> locations;
    const int symbol = SymbolAt(analysis, line, column);
    if (symbol < 0) return locations;
    const SourceLocation definition = DefinitionOf(analysis, symbol);
    for (const SourceToken& token : analysis.Tokens) {
        // Symbol is compared only on label tokens; the order of the token list gives the order of
        // the result.
        if (!IsLabelKind(token.Kind) || token.Symbol != symbol) continue;
        // A duplicate definition names the symbol but is not where it is defined.
        const bool isDefinition = token.Line == definition.Line && IsDefinitionKind(token.Kind);
        if (isDefinition && !includeDefinition) continue;
        locations.push_back({token.Line, token.Columns});
    }
    return locations;
}

std::vector<DocumentSymbol> DocumentSymbols(const SourceAnalysis& analysis)
{
    std::vector<DocumentSymbol> symbols;
    const std::vector<Symbol>& all = analysis.Symbols.All();
    symbols.reserve(all.size());
    // The position in All() doubles as the symbol index that DefinitionOf expects.
    for (int i = 0; i < int(all.size()); ++i)
        symbols.push_back({all[i].Name, !all[i].IsLabel, all[i].Value, DefinitionOf(analysis, i)});
    return symbols;
}

}  // namespace q5
