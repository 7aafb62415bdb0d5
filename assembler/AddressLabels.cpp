/*
 * Turns the symbol table round, from names with values to addresses with names, in one walk over
 * the symbols.
 */
#include "assembler/AddressLabels.h"

namespace q5 {

QHash<Word, QString> AddressLabels(const SymbolTable& symbols)
{
    QHash<Word, QString> labels;
    for (const Symbol& symbol : symbols.All()) {
        if (!symbol.IsLabel || symbol.Name.startsWith(u'@') || symbol.Value < 0 || symbol.Value > 0xFFFF) continue;
        const auto address = static_cast<Word>(symbol.Value);
        // QHash::insert would replace an existing entry, so the check is what lets the first name
        // win.
        if (!labels.contains(address)) labels.insert(address, symbol.Name);
    }
    return labels;
}

}  // namespace q5
