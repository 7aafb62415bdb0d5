// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Hover.h"

#include "assembler/Values.h"
#include "language/MnemonicHelp.h"

namespace q5 {

namespace {

// Turns the token under the cursor into the German text of a tip. HoverAt takes the token from the
// analysis, picks a text builder by its kind and returns the text with the token's line and
// columns. The builders look up symbols by the index stored in the token and mnemonics by their
// table position, so nothing is scanned again and a tip reflects the analysis passed in.
bool FitsWord(std::int64_t value) { return value >= -0x8000 && value <= 0xFFFF; }

// "$001F" and "%0000 0000 0001 1111": the low 16 bits, in the assembler's own notations.
QString WordNotations(std::int32_t value)
{
    // The conversion keeps the value modulo 0x10000: -1 becomes $FFFF.
    const auto bits = static_cast<Word>(value);
    QString binary;
    for (int bit = 15; bit >= 0; --bit) {
        binary += (bits >> bit) & 1 ? u'1' : u'0';
        // A space follows bits 12, 8 and 4, but not bit 0, so the text has no trailing space.
        if (bit % 4 == 0 && bit > 0) binary += u' ';
    }
    QString text = QStringLiteral("Hexadezimal: $") + Hex4(value) + QStringLiteral("\nBinär: %") + binary;
    // Values from -32768 to 65535 fit a word, signed or unsigned. 65536 is shown as $0000 and
    // needs the note.
    if (!FitsWord(value)) text += QStringLiteral("\n(nur die unteren 16 Bit)");
    return text;
}

QString NumberText(std::int32_t value)
{
    return QStringLiteral("Zahl\nDezimal: ") + QString::number(value) + u'\n' + WordNotations(value);
}

QString MnemonicText(int position)
{
    const MnemonicTable& mnemonics = FilledMnemonicTable();
    const MnemonicHelp help = HelpFor(mnemonics, position);
    QString text = mnemonics.Slots[position].Name;
    // Each optional part brings its own separator, so an empty one leaves no blank line.
    if (!help.OperandForm.isEmpty()) text += u' ' + help.OperandForm;
    if (!help.Encoding.isEmpty()) text += QStringLiteral("\nKodierung: ") + help.Encoding;
    text += u'\n' + help.Explanation;
    if (!help.Ranges.isEmpty()) text += u'\n' + help.Ranges;
    if (!help.Carry.isEmpty()) text += u'\n' + help.Carry;
    return text;
}

QString SymbolText(const SourceAnalysis& analysis, const SourceToken& token)
{
    if (token.Symbol < 0) return QStringLiteral("Undefiniertes Label");
    const Symbol& symbol = analysis.Symbols[token.Symbol];
    QString kind = symbol.IsLabel ? QStringLiteral("Label ") : QStringLiteral("Konstante (.EQU) ");
    // The leading @ decides over IsLabel, and a scope of 0 means that the symbol belongs to no
    // block.
    if (symbol.Name.startsWith(u'@'))
        kind = symbol.Scope > 0 ? QStringLiteral("Lokales Label (Block %1) ").arg(symbol.Scope)
                                : QStringLiteral("Lokales Label (außerhalb der Blöcke) ");
    return kind + symbol.Name + QStringLiteral("\nWert: ") + QString::number(symbol.Value) + QStringLiteral(" ($") +
        Hex4(symbol.Value) + QStringLiteral(")\nDefiniert in Zeile ") + QString::number(symbol.Line);
}

}  // namespace

std::optional<HoverText> HoverAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype column)
{
    const SourceToken* token = analysis.TokenAt(line, column);
    if (!token) return std::nullopt;
    HoverText hover{token->Line, token->Columns, {}};
    switch (token->Kind) {
    case TokenKind::Mnemonic:
    case TokenKind::Directive: hover.Text = MnemonicText(token->Mnemonic); break;
    case TokenKind::Number: hover.Text = NumberText(token->Value); break;
    case TokenKind::MalformedNumber: hover.Text = QStringLiteral("Ungültige Zahl"); break;
    // Definitions and references share one text, as both carry the symbol's index; a duplicate
    // label therefore shows the line of the earlier definition.
    case TokenKind::Label:
    case TokenKind::LocalLabel:
    case TokenKind::LabelReference:
    case TokenKind::LocalLabelReference: hover.Text = SymbolText(analysis, *token); break;
    // Registers, strings and comments end here and get no tip.
    default: return std::nullopt;
    }
    return hover;
}

}  // namespace q5
