/*
 * Works out the completion list for a cursor position in a source line. The cursor is first tested
 * against the analysed string tokens, then the text to its left is scanned to tell the statement
 * field from the operand field or a comment. The field chooses the list: table names with their
 * operand forms, or registers followed by the symbols visible from the line.
 */
#include "language/Completion.h"

#include "assembler/Scanner.h"
#include "assembler/Values.h"
#include "language/MnemonicHelp.h"

namespace q5 {

namespace {

enum class Field { Statement, Operands, None };

// Which field the cursor is in, read with the assembler's scanner: the first token after
// an optional label is the statement; a semicolon token starts a comment.
Field FieldAt(const QString& lineText, qsizetype column)
{
    LineScanner scanner(UpperCaseUpToFirstQuote(lineText.left(column)));
    QString token = scanner.NextToken();
    if (scanner.AtColon()) {
        scanner.SkipColon();
        token = scanner.NextToken();
    }
    // A scanner that ends exactly at the cursor means the statement is still being typed: MO with
    // the cursor at column 2 offers mnemonics. With no token yet, the field is a statement too.
    if (token.isEmpty() || scanner.Position() == column) return token.startsWith(u';') ? Field::None : Field::Statement;
    if (token == u";") return Field::None;
    for (token = scanner.NextToken(); !token.isEmpty(); token = scanner.NextToken())
        if (token == u";") return Field::None;
    return Field::Operands;
}

// Behind a closing quote the string is over; behind an open one it goes on.
bool InString(const SourceAnalysis& analysis, const QString& lineText, std::int32_t line, qsizetype column)
{
    const SourceToken* token = analysis.TokenAt(line, column);
    if (!token || token->Kind != TokenKind::String || column <= token->Columns.Start) return false;
    const qsizetype length = token->Columns.End - token->Columns.Start;
    // A lone quote is an opening one, hence the minimum length of 2. For "AB" with Start 7 and End
    // 11, the quote at 10 closes it, so column 10 is inside and column 11 is not.
    const bool closed = length >= 2 && lineText.mid(token->Columns.End - 1, 1) == u"\"";
    return column < token->Columns.End || !closed;
}

void AddMnemonics(std::vector<Completion>& items)
{
    const MnemonicTable& mnemonics = FilledMnemonicTable();
    // Stops before slot 60, whose empty name would become an empty entry.
    for (int position = 1; position < MnemonicSlots; ++position) {
        const MnemonicSlot& slot = mnemonics.Slots[position];
        const bool directive = slot.Name.startsWith(u'.');
        items.push_back({slot.Name, directive ? CompletionKind::Directive : CompletionKind::Mnemonic,
                         HelpFor(mnemonics, position).OperandForm});
    }
}

void AddOperands(const SourceAnalysis& analysis, std::int32_t line, std::vector<Completion>& items)
{
    for (int r = 0; r <= 15; ++r) items.push_back({QStringLiteral("R%1").arg(r), CompletionKind::Register, {}});
    items.push_back({QStringLiteral("SP"), CompletionKind::Register, QStringLiteral("nach .EXTOP, nur mit MOV")});

    // A symbol is offered where a lookup of its name from this line finds it.
    const LocalBlockState blocks = analysis.BlocksAt(line);
    const std::vector<Symbol>& symbols = analysis.Symbols.All();
    for (int i = 0; i < int(symbols.size()); ++i) {
        const Symbol& symbol = symbols[i];
        // Find answers with an index, so comparing it with i drops a symbol when its name leads to
        // another symbol or to none from this line.
        if (analysis.Symbols.Find(symbol.Name, blocks) != i) continue;
        items.push_back(
            {symbol.Name, symbol.IsLabel ? CompletionKind::Label : CompletionKind::Equate,
             QStringLiteral("$") + Hex4(symbol.Value) + QStringLiteral(", Zeile ") + QString::number(symbol.Line)});
    }
}

}  // namespace

std::vector<Completion> CompletionsAt(const SourceAnalysis& analysis, const QString& lineText, std::int32_t line,
                                      qsizetype column)
{
    std::vector<Completion> items;
    column = std::clamp<qsizetype>(column, 0, lineText.size());
    // Must come before the field test, which makes no exception for quotes and could offer
    // operands inside a string.
    if (InString(analysis, lineText, line, column)) return items;
    switch (FieldAt(lineText, column)) {
    case Field::Statement: AddMnemonics(items); break;
    case Field::Operands: AddOperands(analysis, line, items); break;
    case Field::None: break;
    }
    return items;
}

}  // namespace q5
