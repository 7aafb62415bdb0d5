// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspProtocol.h"

#include "assembler/Values.h"

using namespace q5;

namespace {

// The protocol's numbers for the kinds it knows.
enum DiagnosticSeverity { SeverityError = 1, SeverityWarning = 2, SeverityInformation = 3 };
enum CompletionItemKind { ItemVariable = 6, ItemKeyword = 14, ItemReference = 18, ItemConstant = 21 };
enum SymbolKind { SymbolNamespace = 3, SymbolFunction = 12, SymbolVariable = 13, SymbolConstant = 14 };

// Semantic token types and modifiers, in the order of the legend. Labels are "function":
// the protocol's own types are the ones every client colours, and it has none for labels.
// An undefined label is "undefined", and "deprecated" too, which clients strike through.
enum TokenType { TypeKeyword, TypeMacro, TypeVariable, TypeNumber, TypeLabel, TypeString, TypeComment };
// Each value is one bit, and the bit's position is the index in the legend's modifier list, so
// modifiers combine with |: ModDeprecated | ModUndefined is 24, bits 3 and 4.
enum TokenModifier { ModDeclaration = 1, ModLocal = 2, ModInvalid = 4, ModDeprecated = 8, ModUndefined = 16 };

// Type is an index into the legend's token types, Modifiers a set of TokenModifier bits.
struct TypeAndModifiers {
    int Type;
    int Modifiers;
};

// Gives what the kind alone decides. Whether a label is undefined depends on the token's symbol,
// so SemanticTokensData adds those bits.
TypeAndModifiers SemanticTypeOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Mnemonic: return {TypeKeyword, 0};
    case TokenKind::Directive: return {TypeMacro, 0};
    case TokenKind::Register: return {TypeVariable, 0};
    case TokenKind::Number: return {TypeNumber, 0};
    case TokenKind::MalformedNumber: return {TypeNumber, ModInvalid};
    // Only the kinds that define a label carry ModDeclaration; references share the type without
    // it, so a client can style the two differently.
    case TokenKind::Label: return {TypeLabel, ModDeclaration};
    case TokenKind::LocalLabel: return {TypeLabel, ModDeclaration | ModLocal};
    case TokenKind::LabelReference: return {TypeLabel, 0};
    case TokenKind::LocalLabelReference: return {TypeLabel, ModLocal};
    case TokenKind::String: return {TypeString, 0};
    case TokenKind::Comment: return {TypeComment, 0};
    }
    return {TypeComment, 0};
}

// Takes the service's 1-based line and lowers it by one; the column passes unchanged. Callers must
// not subtract themselves, or the range lands a line too high.
QJsonObject PositionJson(std::int32_t line, qsizetype column)
{
    return {{QStringLiteral("line"), line - 1}, {QStringLiteral("character"), qint64(column)}};
}

// The protocol has no kinds for mnemonics or directives, so both are offered as keywords.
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

// Builds one of three forms: a check's warning with its switch name as a string code, an error
// with its numeric code, or a Pass1Abort notice as information without a code. CodeActionsJson
// uses it too, so a fix names its diagnostic just as it was published.
QJsonObject DiagnosticJson(const Diagnostic& d)
{
    if (d.Code == CheckWarning)  // a check's hint: its switch is its code, as the settings name it
        return {{QStringLiteral("range"), RangeJson(d.Line, d.Columns)},
                {QStringLiteral("severity"), SeverityWarning},
                {QStringLiteral("source"), QStringLiteral("q5")},
                {QStringLiteral("code"), QLatin1String(d.Switch)},
                {QStringLiteral("message"), QStringLiteral("Hinweis: ") + d.Text}};
    QJsonObject item{{QStringLiteral("range"), RangeJson(d.Line, d.Columns)},
                     {QStringLiteral("severity"), d.Code == Pass1Abort ? SeverityInformation : SeverityError},
                     {QStringLiteral("source"), QStringLiteral("q5")},
                     {QStringLiteral("message"), d.Text}};
    if (d.Code != Pass1Abort) item.insert(QStringLiteral("code"), d.Code);
    return item;
}

// The client replaces its whole list for the uri with this one, so an empty vector clears what it
// showed.
QJsonObject DiagnosticsJson(const QString& uri, std::int64_t version, const std::vector<Diagnostic>& diagnostics)
{
    QJsonArray list;
    for (const Diagnostic& d : diagnostics) list.append(DiagnosticJson(d));
    QJsonObject params{{QStringLiteral("uri"), uri}, {QStringLiteral("diagnostics"), list}};
    // The cast selects QJsonValue's 64-bit integer constructor; where std::int64_t is long, the
    // conversion would otherwise be ambiguous.
    if (version >= 0) params.insert(QStringLiteral("version"), qint64(version));
    return params;
}

// The order of both lists is part of the encoding: a type is sent as its index, a modifier as the
// bit at its index. A change here must be matched in TokenType and TokenModifier; "function"
// stands at index 4, the value of TypeLabel.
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
        // A negative Symbol marks a label that resolved to nothing; the two bits are added to
        // those its kind already has.
        if (IsLabelKind(token.Kind) && token.Symbol < 0) type.Modifiers |= ModDeprecated | ModUndefined;
        const qsizetype start = token.Columns.Start;
        data.append(token.Line - previousLine);
        // The start is relative only to a token on the same line; the first token of a new line
        // gives its column as it is.
        data.append(qint64(token.Line == previousLine ? start - previousStart : start));
        data.append(qint64(token.Columns.End - start));
        data.append(type.Type);
        data.append(type.Modifiers);
        previousLine = token.Line;
        previousStart = start;
    }
    return data;
}

// The plaintext kind keeps clients from reading characters such as * or _ in the text as Markdown.
QJsonObject HoverJson(const HoverText& hover)
{
    return {{QStringLiteral("contents"),
             QJsonObject{{QStringLiteral("kind"), QStringLiteral("plaintext")}, {QStringLiteral("value"), hover.Text}}},
            {QStringLiteral("range"), RangeJson(hover.Line, hover.Columns)}};
}

// All items share one range, the word being typed. The filter text equals the inserted text, so
// clients match what was typed against the full name, including any leading punctuation in it.
QJsonArray CompletionJson(const std::vector<Completion>& items, std::int32_t line, ColumnSpan word)
{
    QJsonArray list;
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

namespace {

int SymbolKindOf(OutlineKind kind)
{
    switch (kind) {
    case OutlineKind::Code: return SymbolFunction;
    case OutlineKind::Data: return SymbolVariable;
    case OutlineKind::Constant: return SymbolConstant;
    case OutlineKind::Block: return SymbolNamespace;
    }
    return SymbolFunction;
}

QJsonObject LinesJson(const LineRange& range, const QStringList& lines)
{
    const qsizetype lastLength = range.Last >= 1 && range.Last <= lines.size() ? lines[range.Last - 1].size() : 0;
    return {{QStringLiteral("start"), PositionJson(range.First, 0)},
            {QStringLiteral("end"), PositionJson(range.Last, lastLength)}};
}

}  // namespace

// Calls itself for the children, so the nesting of the outline becomes that of the JSON.
QJsonArray DocumentSymbolsJson(const std::vector<OutlineEntry>& outline, const QStringList& lines)
{
    QJsonArray list;
    for (const OutlineEntry& entry : outline) {
        QJsonObject symbol{
            {QStringLiteral("name"), entry.Name},
            {QStringLiteral("kind"), SymbolKindOf(entry.Kind)},
            {QStringLiteral("range"), LinesJson(entry.Lines, lines)},
            {QStringLiteral("selectionRange"), RangeJson(entry.Selection.Line, entry.Selection.Columns)}};
        // A block has no value to show; other entries show theirs as hexadecimal after a dollar
        // sign.
        if (entry.Kind != OutlineKind::Block)
            symbol.insert(QStringLiteral("detail"), QStringLiteral("$") + Hex4(entry.Value));
        if (!entry.Children.empty())
            symbol.insert(QStringLiteral("children"), DocumentSymbolsJson(entry.Children, lines));
        list.append(symbol);
    }
    return list;
}

// Appends to the caller's list, so results of several documents can be gathered in one. An empty
// query matches each name, since every string contains the empty one.
void AppendWorkspaceSymbols(const std::vector<OutlineEntry>& outline, const QString& uri, const QString& query,
                            QJsonArray& list)
{
    for (const OutlineEntry& entry : outline) {
        if (entry.Kind != OutlineKind::Block && entry.Name.contains(query, Qt::CaseInsensitive))
            list.append(QJsonObject{{QStringLiteral("name"), entry.Name},
                                    {QStringLiteral("kind"), SymbolKindOf(entry.Kind)},
                                    {QStringLiteral("location"), LocationJson(uri, entry.Selection)}});
        // Children are searched even when their parent did not match or is a block, which is
        // itself left out.
        AppendWorkspaceSymbols(entry.Children, uri, query, list);
    }
}

// Each range must come from this analysis, as its 1-based First indexes analysis.Lines.
QJsonArray FoldingRangesJson(const SourceAnalysis& analysis, const std::vector<LineRange>& ranges)
{
    QJsonArray list;
    for (const LineRange& range : ranges) {
        const LineTokens& first = analysis.Lines[range.First - 1];
        // A fold counts as a comment when its first line holds a comment and nothing else. Count
        // is tested first, so a line without tokens never has its First used as an index.
        const bool comment = first.Count == 1 && analysis.Tokens[first.First].Kind == TokenKind::Comment;
        list.append(
            QJsonObject{{QStringLiteral("startLine"), range.First - 1},
                        {QStringLiteral("endLine"), range.Last - 1},
                        {QStringLiteral("kind"), comment ? QStringLiteral("comment") : QStringLiteral("region")}});
    }
    return list;
}

// Each parameter is named by its start and end offsets in the label rather than by its text, so
// two operands with the same text stay distinct.
QJsonObject SignatureHelpJson(const Signature& signature)
{
    QJsonArray parameters;
    for (const OperandHint& operand : signature.Operands) {
        QJsonObject parameter{
            {QStringLiteral("label"), QJsonArray{qint64(operand.InLabel.Start), qint64(operand.InLabel.End)}}};
        if (!operand.Range.isEmpty()) parameter.insert(QStringLiteral("documentation"), operand.Range);
        parameters.append(parameter);
    }
    // The active operand is given here and again in the outer object, because clients may read
    // either place.
    const QJsonObject information{{QStringLiteral("label"), signature.Label},
                                  {QStringLiteral("documentation"), signature.Explanation},
                                  {QStringLiteral("parameters"), parameters},
                                  {QStringLiteral("activeParameter"), signature.Active}};
    return {{QStringLiteral("signatures"), QJsonArray{information}},
            {QStringLiteral("activeSignature"), 0},
            {QStringLiteral("activeParameter"), signature.Active}};
}

// All ranges refer to the text before any of the edits, as the protocol requires, so a new name of
// another length needs no shifting of later places.
QJsonObject WorkspaceEditJson(const QString& uri, const std::vector<SourceLocation>& places, const QString& newText)
{
    QJsonArray edits;
    for (const SourceLocation& place : places)
        edits.append(QJsonObject{{QStringLiteral("range"), RangeJson(place.Line, place.Columns)},
                                 {QStringLiteral("newText"), newText}});
    return {{QStringLiteral("changes"), QJsonObject{{uri, edits}}}};
}

// QuickFix::Diagnostic is an index into analysis.Diagnostics, so the fixes must have been computed
// from this same analysis. Each action carries its finished edit, and the client needs no second
// request to apply it.
QJsonArray CodeActionsJson(const QString& uri, const SourceAnalysis& analysis, const std::vector<QuickFix>& fixes)
{
    QJsonArray list;
    for (const QuickFix& fix : fixes)
        list.append(QJsonObject{
            {QStringLiteral("title"), fix.Title},
            {QStringLiteral("kind"), QStringLiteral("quickfix")},
            {QStringLiteral("isPreferred"), true},
            {QStringLiteral("diagnostics"), QJsonArray{DiagnosticJson(analysis.Diagnostics[fix.Diagnostic])}},
            {QStringLiteral("edit"), WorkspaceEditJson(uri, {{fix.Line, fix.Columns}}, fix.Text)}});
    return list;
}
