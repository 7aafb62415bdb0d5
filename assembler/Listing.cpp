// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Listing.h"

#include "assembler/Assembler.h"
#include "assembler/Values.h"

namespace q5 {

namespace {

// Formats the assembler listing as UTF-8 lines appended to Assembler::Listing. The pass-2
// functions differ only in the middle part they hand to ListLine, which puts the line number
// before it and the source text after it. They do nothing while ListingOpen is false.
// WriteSymbolListing adds the closing section and reads the finished error list and symbol table,
// so it belongs after both passes.
void AppendLine(Assembler& assembler, const QString& line)
{
    assembler.Listing.append(line.toUtf8());
    assembler.Listing.append('\n');
}

// Writes one pass-2 line: the line number field, a kind-specific middle, the source text.
// Callers return early while no listing is written, so nothing is formatted in vain.
void ListLine(Assembler& assembler, const QString& middle, const QString& text)
{
    AppendLine(assembler, RightAligned(QString::number(assembler.LineNumber), 4) + middle + text);
}

QString Blanks(int count) { return QString(count, u' '); }

}  // namespace

QString RightAligned(const QString& text, int width)
{
    // The early return also keeps the count for Blanks above zero. A line number over 9999 is
    // therefore written whole and pushes the rest of its line to the right.
    return text.size() >= width ? text : Blanks(width - static_cast<int>(text.size())) + text;
}

void ListCodeLine(Assembler& assembler, std::int64_t address, std::int64_t word, const QString& text)
{
    if (!assembler.ListingOpen) return;
    // The middle is 2 + 4 + 2 + 4 + 2 = 14 columns wide; with the four of the line number, the
    // source text starts after 18.
    ListLine(assembler, Blanks(2) + Hex4(address) + Blanks(2) + Hex4(word) + Blanks(2), text);
}

void ListErrorLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    ListLine(assembler, QStringLiteral("  ???1        "), text);
}

void ListPlainLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    // 14 blanks stand in for the address and word of a code line, so the source text stays aligned
    // with it.
    ListLine(assembler, Blanks(14), text);
}

void ListAddressLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    ListLine(assembler, Blanks(2) + Hex4(assembler.LocationCounter) + Blanks(8), text);
}

void ListOriginLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    // Two blanks fewer than in ListAddressLine, so the text after an origin starts two columns
    // further left.
    ListLine(assembler, Blanks(2) + Hex4(assembler.LocationCounter) + Blanks(6), text);
}

void ListValueLine(Assembler& assembler, std::int64_t value, const QString& text)
{
    if (!assembler.ListingOpen) return;
    // The 8 blanks cover the address field and its gaps, which puts the value in the column where
    // ListCodeLine writes the word.
    ListLine(assembler, Blanks(8) + Hex4(value) + Blanks(2), text);
}

void ListBlockLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    ListLine(assembler, Blanks(10), text);
}

void ListOperandErrorLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    ListLine(assembler, QStringLiteral(" ???2       "), text);
}

void ListMnemonicErrorLine(Assembler& assembler, const QString& text)
{
    if (!assembler.ListingOpen) return;
    ListLine(assembler, QStringLiteral(" ???3         "), text);
}

// Does not look at ListingOpen, unlike the line functions above, so the caller decides whether
// this section is wanted.
void WriteSymbolListing(Assembler& assembler)
{
    // The box and its padded lines stay as in listings students already have, so a diff
    // against an old listing shows only the program's own changes.
    if (assembler.HasErrors()) {
        const QString frame(41, u'?');
        AppendLine(assembler, QString());
        AppendLine(assembler, frame);
        AppendLine(assembler, QStringLiteral("? Die Datei enthält leider Fehler       ?"));
        AppendLine(assembler, QStringLiteral("? Die Opcodes könnten daher falsch sein ?"));
        AppendLine(assembler, frame);
        AppendLine(assembler, QString());
    }
    AppendLine(assembler, QString());
    AppendLine(assembler, QString());
    AppendLine(assembler, QStringLiteral("         Label und Equates"));
    AppendLine(assembler, QStringLiteral("         *****************"));
    AppendLine(assembler, QString());

    for (const Symbol& symbol : SortSymbols(assembler.Symbols)) {
        // A symbol's value appears in decimal and then in hex, followed by its source line: 16
        // reads as 16 and 0010. The label and equate separators are both three characters wide,
        // which keeps the columns in line.
        QString line = RightAligned(symbol.Name, 12) +
            (symbol.IsLabel ? QStringLiteral("   ") : QStringLiteral(" = ")) +
            RightAligned(QString::number(symbol.Value), 6) + Blanks(3) + Hex4(symbol.Value) + Blanks(3) +
            RightAligned(QString::number(symbol.Line), 4);
        // Scope is the number of the .LOCAL block for @ labels defined inside one, and 0
        // otherwise. It tells apart equal @ names from different blocks.
        if (symbol.Scope > 0) line += Blanks(2) + RightAligned(QString::number(symbol.Scope), 6);
        AppendLine(assembler, line);
    }
}

}  // namespace q5
