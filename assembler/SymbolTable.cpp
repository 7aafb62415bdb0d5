// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SymbolTable.h"

#include <algorithm>

namespace q5 {

namespace {

// Keeps symbols in definition order, with two hash indexes that map a name, or an @ name plus
// scope, to its newest entry. Add updates list and index together, so an index stays valid until
// Clear.
bool IsLocalName(const QString& name) { return name.startsWith(u'@'); }

}  // namespace

int SymbolTable::Add(Symbol symbol)
{
    const int index = static_cast<int>(m_symbols.size());
    // Inserting an existing key replaces its index, so a duplicate definition hides the older one
    // from Find.
    if (IsLocalName(symbol.Name))
        m_newestLocal.insert({symbol.Name, symbol.Scope}, index);
    else
        m_newestGlobal.insert(symbol.Name, index);
    m_symbols.push_back(std::move(symbol));
    return index;
}

int SymbolTable::Find(const QString& name, const LocalBlockState& blocks) const
{
    if (!IsLocalName(name)) return m_newestGlobal.value(name, NotFound);

    int found = m_newestLocal.value({name, blocks.LocalBlockCount}, NotFound);
    // Outside a block, the block numbered LocalBlockCount and scope 0 both count: indexes 4 and 7
    // give 7, the newer.
    if (!blocks.InLocalBlock) found = std::max(found, m_newestLocal.value({name, 0}, NotFound));
    return found;
}

void SymbolTable::Clear()
{
    m_symbols.clear();
    m_newestGlobal.clear();
    m_newestLocal.clear();
}

std::vector<Symbol> SortSymbols(const SymbolTable& table)
{
    std::vector<Symbol> sorted = table.All();
    // Compare code units, not code points: QString's own ordering is not guaranteed to.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Symbol& a, const Symbol& b) {
        const auto* aBegin = a.Name.utf16();
        const auto* bBegin = b.Name.utf16();
        if (std::lexicographical_compare(aBegin, aBegin + a.Name.size(), bBegin, bBegin + b.Name.size())) return true;
        if (a.Name != b.Name) return false;
        // Entries equal in name and scope keep their definition order.
        return a.Scope < b.Scope;
    });
    return sorted;
}

}  // namespace q5
