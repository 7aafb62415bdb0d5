// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AddressLabels.h"

namespace q5 {

namespace {

// Maps addresses to the label names shown for them. The first overload picks one label per address
// from the symbol table; the second starts from that map and respells its entries with
// SpelledAsDefined, which searches the label's defining source line.
bool InName(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The label's text on its defining line, matched without regard to case as a whole word.
QString SpelledAsDefined(const Symbol& symbol, const QStringList& sourceLines)
{
    if (symbol.Line < 1 || symbol.Line > sourceLines.size()) return symbol.Name;
    const QString& line = sourceLines[symbol.Line - 1];
    for (qsizetype at = line.indexOf(symbol.Name, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(symbol.Name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + symbol.Name.size();
        // A hit inside a longer name does not count: for LOOP in "loop1 loop" the match at 0 is
        // followed by a 1, so the search goes on and accepts the one at 6.
        if ((at == 0 || !InName(line[at - 1])) && (end == line.size() || !InName(line[end])))
            return line.mid(at, symbol.Name.size());
    }
    return symbol.Name;
}

}  // namespace

QHash<Word, QString> AddressLabels(const SymbolTable& symbols)
{
    QHash<Word, QString> labels;
    for (const Symbol& symbol : symbols.All()) {
        // The range is checked before the cast, which would turn 0x10000 into address 0.
        if (!symbol.IsLabel || symbol.Name.startsWith(u'@') || symbol.Value < 0 || symbol.Value > 0xFFFF) continue;
        const auto address = static_cast<Word>(symbol.Value);
        if (!labels.contains(address)) labels.insert(address, symbol.Name);
    }
    return labels;
}

QHash<Word, QString> AddressLabels(const SymbolTable& symbols, const QStringList& sourceLines)
{
    QHash<Word, QString> labels = AddressLabels(symbols);
    for (const Symbol& symbol : symbols.All()) {
        if (!symbol.IsLabel || symbol.Value < 0 || symbol.Value > 0xFFFF) continue;
        const auto found = labels.find(static_cast<Word>(symbol.Value));
        // Of several labels at one address only the one that won it may respell the entry.
        if (found != labels.end() && *found == symbol.Name) *found = SpelledAsDefined(symbol, sourceLines);
    }
    return labels;
}

}  // namespace q5
