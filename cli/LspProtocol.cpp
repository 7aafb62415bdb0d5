/*
 * Turns the language service's results into the JSON objects and arrays that an LSP client
 * expects. The functions keep no state and only build values; sending them is left to the caller.
 * Every position passes through RangeJson and PositionJson, the one place where 1-based lines
 * become 0-based. Semantic tokens are the exception: SemanticTokensData sends differences between
 * tokens, and its type and modifier numbers mean something only together with the names in
 * SemanticTokensLegend.
 */
#include "cli/LspProtocol.h"

#include "assembler/Values.h"

using namespace q5;

namespace {

// The protocol's numbers for the kinds it knows.
enum DiagnosticSeverity { SeverityError = 1, SeverityInformation = 3 };
enum CompletionItemKind { ItemVariable = 6, ItemKeyword = 14, ItemReference = 18, ItemConstant = 21 };
enum SymbolKind { SymbolFunction = 12, SymbolConstant = 14 };

// Semantic token types and modifiers, in the order of the legend. Labels are "function":
// the protocol's own types are the ones every client colours, and it has none for labels.
// An undefined label is "undefined", and "deprecated" too, which clients strike through.
enum TokenType { TypeKeyword, TypeMacro, TypeVariable, TypeNumber, TypeLabel, TypeString, TypeComment };
// Each value is the bit at the modifier's index in the legend, so several can be combined: a local
// label's definition has 1 | 2 = 3.
enum TokenModifier { ModDeclaration = 1, ModLocal = 2, ModInvalid = 4, ModDeprecated = 8, ModUndefined = 16 };

struct TypeAndModifiers {
    int Type;
    int Modifiers;
};

TypeAndModifiers SemanticTypeOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Mnemonic: return {TypeKeyword, 0};
    case TokenKind::Directive: return {TypeMacro, 0};
    case TokenKind::Register: return {TypeVariable, 0};
    case TokenKind::Number: return {TypeNumber, 0};
    case TokenKind::MalformedNumber: return {TypeNumber, ModInvalid};
    case TokenKind::Label: return {TypeLabel, ModDeclaration};
    case TokenKind::LocalLabel: return {TypeLabel, ModDeclaration | ModLocal};
    case TokenKind::LabelReference: return {TypeLabel, 0};
    case TokenKind::LocalLabelReference: return {TypeLabel, ModLocal};
    case TokenKind::String: return {TypeString, 0};
    case TokenKind::Comment: return {TypeComment, 0};
    }
    // The switch has no default, so a compiler can warn when a new TokenKind lacks a case. This
    // return covers a value outside the enumerators.
    return {TypeComment, 0};
}

QJsonObject PositionJson(std::int32_t line, qsizetype column)
{
    return {{QStringLiteral("line"), line - 1}, {QStringLiteral("character"), qint64(column)}};
}

int CompletionKindOf(CompletionKind kind)
{
    switch (kind) {
    case CompletionKind::Mnemonic:
    case CompletionKind::Directive: return ItemKeyword;
    case CompletionKind::Register: return ItemVariable;
    case CompletionKind::Label: return ItemReference;
    case CompletionKind::Equate: return ItemConstant;
    }
    return ItemKeyword;
}

}  // namespace

QJsonObject RangeJson(std::int32_t line, ColumnSpan columns)
{
    return {{QStringLiteral("start"), PositionJson(line, columns.Start)},
            {QStringLiteral("end"), PositionJson(line, columns.End)}};
}

QJsonObject LocationJson(const QString& uri, const SourceLocation& location)
{
    return {{QStringLiteral("uri"), uri}, {QStringLiteral("range"), RangeJson(location.Line, location.Columns)}};
}

QJsonObject DiagnosticsJson(const QString& uri, std::int64_t version, const std::vector<Diagnostic>& diagnostics)
{
    QJsonArray list;
    for (const Diagnostic& d : diagnostics) {
        QJsonObject item{{QStringLiteral("range"), RangeJson(d.Line, d.Columns)},
                         {QStringLiteral("severity"), d.Code == Pass1Abort ? SeverityInformation : SeverityError},
                         {QStringLiteral("source"), QStringLiteral("q5")},
                         {QStringLiteral("message"), d.Text}};
        // The abort entry goes out as information without a code, so a client does not show
        // Pass1Abort as if it were an error number.
        if (d.Code != Pass1Abort) item.insert(QStringLiteral("code"), d.Code);
        list.append(item);
    }
    QJsonObject params{{QStringLiteral("uri"), uri}, {QStringLiteral("diagnostics"), list}};
    if (version >= 0) params.insert(QStringLiteral("version"), qint64(version));
    return params;
}

// The array positions are the numbers SemanticTokensData sends. A name may only move together with
// its TokenType entry or its TokenModifier bit: "undefined" at index 4 belongs to 1 << 4 = 16.
QJsonObject SemanticTokensLegend()
{
    return {
        {QStringLiteral("tokenTypes"),
         QJsonArray{"keyword", "macro", "variable", "number", "function", "string", "comment"}},
        {QStringLiteral("tokenModifiers"), QJsonArray{"declaration", "local", "invalid", "deprecated", "undefined"}}};
}

QJsonArray SemanticTokensData(const std::vector<SourceToken>& tokens)
{
    QJsonArray data;
    std::int32_t previousLine = 1;
    qsizetype previousStart = 0;
    for (const SourceToken& token : tokens) {
        TypeAndModifiers type = SemanticTypeOf(token.Kind);
        // A negative Symbol marks a label without a definition; both bits together add 8 | 16 = 24
        // to the modifiers its kind already has.
        if (IsLabelKind(token.Kind) && token.Symbol < 0) type.Modifiers |= ModDeprecated | ModUndefined;
        const qsizetype start = token.Columns.Start;
        data.append(token.Line - previousLine);
        // The start is relative to the previous token only on the same line; on a new line it
        // counts from column 0.
        data.append(qint64(token.Line == previousLine ? start - previousStart : start));
        data.append(qint64(token.Columns.End - start));
        data.append(type.Type);
        data.append(type.Modifiers);
        previousLine = token.Line;
        previousStart = start;
    }
    return data;
}

// Declared as plain text so that a client does not read characters such as * or _ in the hover
// text as Markdown.
QJsonObject HoverJson(const HoverText& hover)
{
    return {{QStringLiteral("contents"),
             QJsonObject{{QStringLiteral("kind"), QStringLiteral("plaintext")}, {QStringLiteral("value"), hover.Text}}},
            {QStringLiteral("range"), RangeJson(hover.Line, hover.Columns)}};
}

QJsonArray CompletionJson(const std::vector<Completion>& items, std::int32_t line, ColumnSpan word)
{
    QJsonArray list;
    // The items share one range, as they all replace the same word. When the span is empty, the
    // edit inserts the text at that column.
    const QJsonObject range = RangeJson(line, word);
    for (const Completion& item : items) {
        QJsonObject entry{{QStringLiteral("label"), item.Text},
                          {QStringLiteral("kind"), CompletionKindOf(item.Kind)},
                          {QStringLiteral("filterText"), item.Text},
                          {QStringLiteral("textEdit"),
                           QJsonObject{{QStringLiteral("range"), range}, {QStringLiteral("newText"), item.Text}}}};
        if (!item.Detail.isEmpty()) entry.insert(QStringLiteral("detail"), item.Detail);
        list.append(entry);
    }
    return list;
}

QJsonArray DocumentSymbolsJson(const std::vector<DocumentSymbol>& symbols)
{
    QJsonArray list;
    for (const DocumentSymbol& symbol : symbols) {
        // The protocol wants selectionRange to lie inside range; using the definition's own span
        // for both meets that.
        const QJsonObject range = RangeJson(symbol.Definition.Line, symbol.Definition.Columns);
        list.append(QJsonObject{{QStringLiteral("name"), symbol.Name},
                                {QStringLiteral("detail"), QStringLiteral("$") + Hex4(symbol.Value)},
                                {QStringLiteral("kind"), symbol.IsEquate ? SymbolConstant : SymbolFunction},
                                {QStringLiteral("range"), range},
                                {QStringLiteral("selectionRange"), range}});
    }
    return list;
}
