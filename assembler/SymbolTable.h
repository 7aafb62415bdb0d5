// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace q5 {

// A label or equate.
struct Symbol {
    QString Name;            // upper case, with the leading @ of a local label
    std::int32_t Value = 0;  // address of the definition, or the .EQU value
    std::int32_t Line = 0;   // defining source line
    bool IsLabel = true;     // false once .EQU gave the value
    std::int32_t Scope = 0;  // local block number of an @ label defined inside a block; else 0
};

// Where FindSymbol looks from: the local-block state of the pass at this line.
struct LocalBlockState {
    std::int32_t LocalBlockCount = 0;
    bool InLocalBlock = false;
};

// Symbols in the order they were defined (the newest is last). Lookups go through hash
// indexes instead of a walk over the list, but answer exactly as a walk from the newest
// symbol would: the first symbol that is visible from the given block state.
class SymbolTable {
public:
    // Appends a symbol and returns its index.
    int Add(Symbol symbol);

    // Find's answer for a name with no visible symbol; below every index, so the larger of
    // two answers is the newer symbol.
    static constexpr int NotFound = -1;

    // The newest visible symbol of that name, or NotFound. An ordinary name is visible
    // everywhere; an @ name only in its own block, or, with scope 0, outside all blocks.
    int Find(const QString& name, const LocalBlockState& blocks) const;

    Symbol& operator[](int index) { return m_symbols[index]; }
    const Symbol& operator[](int index) const { return m_symbols[index]; }
    const std::vector<Symbol>& All() const { return m_symbols; }
    bool Empty() const { return m_symbols.empty(); }
    void Clear();

private:
    std::vector<Symbol> m_symbols;
    QHash<QString, int> m_newestGlobal;                          // ordinary names
    QHash<std::pair<QString, std::int32_t>, int> m_newestLocal;  // @ names by scope
};

// Copies of all symbols, ordered by Name (UTF-16 code units, a prefix first), then Scope.
std::vector<Symbol> SortSymbols(const SymbolTable& table);

}  // namespace q5
