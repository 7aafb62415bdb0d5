// SPDX-License-Identifier: GPL-3.0-or-later
#include "lsp/LspServer.h"

#include "checks/CheckSwitches.h"
#include "language/ErrorReasons.h"
#include "language/Rename.h"
#include "lsp/LspChanges.h"
#include "lsp/LspProtocol.h"
#include "numbers/IntegerText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace q5;

namespace {

// JSON-RPC's and the protocol's error codes.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    ServerNotInitialized = -32002,
    RequestFailed = -32803,
};

// What is announced here must agree with the methods Answer and HandleNotification accept: a
// client normally sends only what it finds in this list. The legend comes from the same place as
// the token numbers.
QJsonObject Capabilities()
{
    return {
        {QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
        {QStringLiteral("textDocumentSync"),
         QJsonObject{{QStringLiteral("openClose"), true}, {QStringLiteral("change"), 2}}},  // incremental
        {QStringLiteral("hoverProvider"), true},
        {QStringLiteral("completionProvider"),
         QJsonObject{{QStringLiteral("triggerCharacters"), QJsonArray{"@", "."}}}},
        {QStringLiteral("definitionProvider"), true},
        {QStringLiteral("referencesProvider"), true},
        {QStringLiteral("documentSymbolProvider"), true},
        {QStringLiteral("workspaceSymbolProvider"), true},
        {QStringLiteral("renameProvider"), QJsonObject{{QStringLiteral("prepareProvider"), true}}},
        {QStringLiteral("signatureHelpProvider"),
         QJsonObject{{QStringLiteral("triggerCharacters"), QJsonArray{" ", ",", "("}}}},
        {QStringLiteral("foldingRangeProvider"), true},
        {QStringLiteral("codeActionProvider"),
         QJsonObject{{QStringLiteral("codeActionKinds"), QJsonArray{"quickfix"}}}},
        {QStringLiteral("semanticTokensProvider"),
         QJsonObject{{QStringLiteral("legend"), SemanticTokensLegend()}, {QStringLiteral("full"), true}}},
    };
}

struct Position {
    std::int32_t Line = 0;  // 1-based, as the service counts
    qsizetype Column = 0;
};

std::optional<Position> ReadPosition(const QJsonObject& params)
{
    const QJsonObject position = params.value(u"position").toObject();
    const QJsonValue line = position.value(u"line");
    const QJsonValue character = position.value(u"character");
    if (!line.isDouble() || !character.isDouble()) return std::nullopt;
    const double l = line.toDouble();
    const double c = character.toDouble();
    // Checked before the casts, as converting a double that does not fit is undefined. The bound
    // of 2e9 also leaves room for the +1 within 32 bits.
    if (l < 0 || c < 0 || l > 2e9 || c > 2e9) return std::nullopt;
    return Position{std::int32_t(l) + 1, qsizetype(c)};
}

// An absent or mistyped level yields an empty object or string, so the result is then an empty
// uri.
QString UriOf(const QJsonObject& params) { return params.value(u"textDocument").toObject().value(u"uri").toString(); }

// Assembler options a client may set in initializationOptions, and later in the settings
// of workspace/didChangeConfiguration, there either as they are or under "q5".
void ReadOptions(QJsonObject init, OptionSet& options)
{
    // A "q5" object replaces the outer one entirely; options beside it are then not read.
    if (init.value(u"q5").isObject()) init = init.value(u"q5").toObject();
    // A key that is absent or of another type leaves its option as it was, so later settings
    // change only what they name.
    if (init.value(u"trap").isBool()) options.Trap_opt = init.value(u"trap").toBool();
    // The client's switch has the opposite sense: wordOffset true turns ByteOffset off.
    if (init.value(u"wordOffset").isBool()) options.ByteOffset = !init.value(u"wordOffset").toBool();
    // Where interrupts enter, which the warning on an RFI no path from there reaches needs.
    if (init.value(u"isr").isDouble()) options.IsrAddress = static_cast<Word>(init.value(u"isr").toInt() & 0xFFFF);
    // A string may also give the address, in the notations ReadInteger accepts; one it cannot read
    // keeps the former address. Both forms keep the low 16 bits, so 70000 becomes 4464.
    if (init.value(u"isr").isString())
        if (const auto isr = ReadInteger(init.value(u"isr").toString()))
            options.IsrAddress = static_cast<Word>(*isr & 0xFFFF);
    // The checks' warnings, each by its switch's name.
    for (const CheckSwitch& entry : CheckSwitches)
        if (init.value(QLatin1String(entry.Name)).isBool())
            options.*entry.Switch = init.value(QLatin1String(entry.Name)).toBool();
}

}  // namespace

// Sorts a message by its shape: framing errors are only logged, having no id to answer; bad JSON
// and malformed requests get an error; the rest goes to HandleRequest or HandleNotification.
void LspServer::Handle(const LspMessageReader::Message& message)
{
    if (!message.Error.isEmpty()) {
        m_log << "q5 lsp: " << message.Error.toStdString() << '\n';
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(message.Body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        RespondError(QJsonValue::Null, ParseError, QStringLiteral("Ungültiges JSON: ") + parseError.errorString());
        return;
    }
    const QJsonObject object = json.object();
    const QJsonValue id = object.value(u"id");
    const QJsonValue method = object.value(u"method");
    // Only a number or a string counts as an id. A null or other id is neither a request nor a
    // notification and is refused at the end.
    const bool hasId = id.isDouble() || id.isString();
    if (!json.isObject() || !method.isString()) {
        // A response to a request of ours (we send none) is no error.
        if (json.isObject() && hasId && (object.contains(u"result") || object.contains(u"error"))) return;
        // An array also lands here, so batches are refused as a whole. The id is returned when it
        // was usable, else null.
        RespondError(hasId ? id : QJsonValue(QJsonValue::Null), InvalidRequest, QStringLiteral("Keine Anfrage"));
        return;
    }
    const QJsonObject params = object.value(u"params").toObject();
    if (hasId)
        HandleRequest(id, method.toString(), params);
    else if (!object.contains(u"id"))
        HandleNotification(method.toString(), params);
    else
        RespondError(QJsonValue::Null, InvalidRequest, QStringLiteral("Ungültige id"));
}

// The order of the checks is the protocol's life cycle: initialize is taken first, everything else
// is refused until then, and after shutdown other requests are refused too. Only what passes
// reaches Answer.
void LspServer::HandleRequest(const QJsonValue& id, const QString& method, const QJsonObject& params)
{
    if (method == u"initialize") {
        m_initialized = true;
        ReadOptions(params.value(u"initializationOptions").toObject(), m_options);
        Respond(id,
                QJsonObject{{QStringLiteral("capabilities"), Capabilities()},
                            {QStringLiteral("serverInfo"),
                             QJsonObject{{QStringLiteral("name"), QStringLiteral("q5")},
                                         {QStringLiteral("version"), QStringLiteral(Q5_VERSION)}}}});
        return;
    }
    if (!m_initialized) {
        RespondError(id, ServerNotInitialized, QStringLiteral("initialize fehlt"));
        return;
    }
    if (m_shutdown) {
        RespondError(id, InvalidRequest, QStringLiteral("Nach shutdown ist nur exit erlaubt"));
        return;
    }
    // Only notes the state; the session goes on reading until the exit notification arrives.
    if (method == u"shutdown") {
        m_shutdown = true;
        Respond(id, QJsonValue::Null);
        return;
    }
    // Answer fills this object only on failure. The result cannot serve as the sign, because null
    // is a valid answer, such as a hover over nothing.
    QJsonObject error;
    const QJsonValue result = Answer(method, params, error);
    if (error.isEmpty())
        Respond(id, result);
    else
        RespondError(id, error.value(u"code").toInt(), error.value(u"message").toString());
}

// The answer to a request about a document, or an error.
QJsonValue LspServer::Answer(const QString& method, const QJsonObject& params, QJsonObject& error)
{
    // Fills the error and returns null, so a failing branch can end in a single return statement.
    const auto fail = [&](int code, const QString& message) {
        error = {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
        return QJsonValue(QJsonValue::Null);
    };
    // Handled before the document lookup, as this request searches all open documents and names
    // none.
    if (method == u"workspace/symbol") return WorkspaceSymbols(params.value(u"query").toString());
    // Checked before the uri, so an unknown method is reported as such even when its document is
    // not open. A new document method needs an entry here and a branch below; without the branch
    // it would be answered as references.
    static const QStringList documentMethods{
        QStringLiteral("textDocument/hover"),          QStringLiteral("textDocument/completion"),
        QStringLiteral("textDocument/definition"),     QStringLiteral("textDocument/references"),
        QStringLiteral("textDocument/documentSymbol"), QStringLiteral("textDocument/semanticTokens/full"),
        QStringLiteral("textDocument/prepareRename"),  QStringLiteral("textDocument/rename"),
        QStringLiteral("textDocument/signatureHelp"),  QStringLiteral("textDocument/foldingRange"),
        QStringLiteral("textDocument/codeAction")};
    if (!documentMethods.contains(method)) return fail(MethodNotFound, QStringLiteral("Unbekannte Methode: ") + method);

    const QString uri = UriOf(params);
    // constFind adds no entry for an unknown uri, which operator[] on a mutable map would.
    const auto found = m_documents.constFind(uri);
    if (found == m_documents.cend()) return fail(InvalidParams, QStringLiteral("Dokument ist nicht geöffnet: ") + uri);
    const LspDocument& document = *found;
    const bool listAnswer = method == u"textDocument/references" || method == u"textDocument/documentSymbol" ||
        method == u"textDocument/foldingRange" || method == u"textDocument/codeAction";
    // Without an analysis the answer is empty rather than an error, in the shape of the method: an
    // empty data array for tokens, an empty list for the list methods, null for the others.
    if (!document.Analysis) {
        if (method == u"textDocument/semanticTokens/full") return QJsonObject{{QStringLiteral("data"), QJsonArray()}};
        return listAnswer ? QJsonValue(QJsonArray()) : QJsonValue(QJsonValue::Null);
    }
    const SourceAnalysis& analysis = *document.Analysis;

    // The methods up to codeAction need no position and must stay above ReadPosition, which would
    // refuse them.
    if (method == u"textDocument/semanticTokens/full")
        return QJsonObject{{QStringLiteral("data"), SemanticTokensData(analysis.Tokens)}};
    if (method == u"textDocument/documentSymbol") return DocumentSymbolsJson(Outline(analysis), document.Lines);
    if (method == u"textDocument/foldingRange") return FoldingRangesJson(analysis, FoldingRanges(analysis));
    if (method == u"textDocument/codeAction") {
        const QJsonObject range = params.value(u"range").toObject();
        // Turns a protocol line into a 1-based one; an absent line defaults to -1 and becomes 0,
        // which is before the first line.
        const auto line = [&](const char16_t* end) {
            return std::int32_t(range.value(end).toObject().value(u"line").toDouble(-1)) + 1;
        };
        return CodeActionsJson(uri, analysis, QuickFixesFor(analysis, document.Lines, line(u"start"), line(u"end")));
    }

    const std::optional<Position> at = ReadPosition(params);
    if (!at) return fail(InvalidParams, QStringLiteral("position fehlt oder ist ungültig"));
    if (method == u"textDocument/hover") {
        // May be empty where the service has nothing to say; a diagnostic at the same place can
        // still fill it.
        auto hover = HoverAt(analysis, at->Line, at->Column);
        // The diagnostic's message stays the error list's text; why the line was refused
        // shows where the user points at it, as the workbench's tip does.
        for (const Diagnostic& d : analysis.Diagnostics) {
            // The end column is included, so for columns 4 to 7 a pointer at 7, just behind the
            // text, still finds the diagnostic.
            if (d.Line != at->Line || at->Column < d.Columns.Start || at->Column > d.Columns.End) continue;
            const QString reason = ReasonFor(analysis, d, m_options);
            if (reason.isEmpty()) continue;
            // Without a hover of its own, the place takes the range of the first diagnostic that
            // has a reason.
            if (!hover) hover = HoverText{d.Line, d.Columns, {}};
            // Each message is followed by its reason on the next line, and a blank line separates
            // it from the text before.
            hover->Text += (hover->Text.isEmpty() ? QString() : QStringLiteral("\n\n")) + d.Text + u'\n' + reason;
        }
        return hover ? QJsonValue(HoverJson(*hover)) : QJsonValue(QJsonValue::Null);
    }
    if (method == u"textDocument/completion") {
        // A client may ask about a line past the end of the text; it reads as empty. Line is at
        // least 1 after ReadPosition, so the index cannot be negative.
        const QString lineText = at->Line <= document.Lines.size() ? document.Lines[at->Line - 1] : QString();
        return CompletionJson(CompletionsAt(analysis, lineText, at->Line, at->Column), at->Line,
                              CompletedWord(lineText, at->Column));
    }
    const QString lineText = at->Line <= document.Lines.size() ? document.Lines[at->Line - 1] : QString();
    // Works from the text of the line alone, up to the operand at the column.
    if (method == u"textDocument/signatureHelp") {
        const auto signature = SignatureAt(lineText, at->Column);
        return signature ? QJsonValue(SignatureHelpJson(*signature)) : QJsonValue(QJsonValue::Null);
    }
    // A refusal reaches the client as RequestFailed with its reason; otherwise the client gets the
    // range to edit and the present name to start from.
    if (method == u"textDocument/prepareRename") {
        const auto target = PrepareRename(analysis, at->Line, at->Column);
        if (const auto* refusal = std::get_if<RenameRefusal>(&target)) return fail(RequestFailed, refusal->Text);
        const RenameTarget& renamed = std::get<RenameTarget>(target);
        return QJsonObject{{QStringLiteral("range"), RangeJson(renamed.Place.Line, renamed.Place.Columns)},
                           {QStringLiteral("placeholder"), renamed.Name}};
    }
    // Nothing changes in the stored document here. The client applies the edit and reports it by
    // didChange, which updates the text and the analysis.
    if (method == u"textDocument/rename") {
        const QString newName = params.value(u"newName").toString();
        const auto places = Rename(analysis, at->Line, at->Column, newName);
        if (const auto* refusal = std::get_if<RenameRefusal>(&places)) return fail(RequestFailed, refusal->Text);
        return WorkspaceEditJson(uri, std::get<std::vector<SourceLocation>>(places), newName);
    }
    if (method == u"textDocument/definition") {
        const auto definition = DefinitionAt(analysis, at->Line, at->Column);
        return definition ? QJsonValue(LocationJson(uri, *definition)) : QJsonValue(QJsonValue::Null);
    }
    // Only references is left at this point. Without includeDeclaration in the context the
    // definition is not asked for.
    const bool withDefinition = params.value(u"context").toObject().value(u"includeDeclaration").toBool();
    QJsonArray locations;
    for (const SourceLocation& location : ReferencesAt(analysis, at->Line, at->Column, withDefinition))
        locations.append(LocationJson(uri, location));
    return locations;
}

// Gathers matches from all open documents into one flat list; those too large to be analysed
// contribute nothing.
QJsonArray LspServer::WorkspaceSymbols(const QString& query) const
{
    QJsonArray list;
    for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it)
        if (it->Analysis) AppendWorkspaceSymbols(Outline(*it->Analysis), it.key(), query, list);
    return list;
}

void LspServer::HandleNotification(const QString& method, const QJsonObject& params)
{
    // Taken before the state check, so exit ends the session even without initialize or after
    // shutdown.
    if (method == u"exit") {
        m_exit = true;
        return;
    }
    if (!m_initialized || m_shutdown) return;  // notifications get no answer, not even an error
    if (method == u"workspace/didChangeConfiguration") {
        // The squiggles follow the options at once, as the assembler would.
        ReadOptions(params.value(u"settings").toObject(), m_options);
        // Options affect the analysis, so each open document is analysed again and its diagnostics
        // sent anew, though its text and version stay the same.
        for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
            it->Analyse(m_options);
            Publish(it.key(), *it);
        }
        return;
    }
    const QString uri = UriOf(params);
    if (method == u"textDocument/didOpen") {
        const QJsonObject item = params.value(u"textDocument").toObject();
        // Creates the entry or reuses the one under this uri; the text, version and analysis are
        // then replaced.
        LspDocument& document = m_documents[uri];
        document.Text = item.value(u"text").toString();
        document.Version = item.value(u"version").toInteger();
        document.Analyse(m_options);
        Publish(uri, document);
    } else if (method == u"textDocument/didChange") {
        // find is used so that a change to an unknown document does not create an empty one, to
        // which the ranges could not apply.
        const auto found = m_documents.find(uri);
        if (found == m_documents.end()) {
            m_log << "q5 lsp: didChange for a document that is not open: " << uri.toStdString() << '\n';
            return;
        }
        // The whole batch is applied before the one analysis below, so intermediate texts are
        // never analysed. Malformed changes are logged, and the others still take effect.
        const int malformed = ApplyContentChanges(found->Text, params.value(u"contentChanges").toArray());
        for (int k = 0; k < malformed; ++k)
            m_log << "q5 lsp: malformed change ignored in " << uri.toStdString() << '\n';
        found->Version = params.value(u"textDocument").toObject().value(u"version").toInteger();
        found->Analyse(m_options);
        Publish(uri, *found);
    } else if (method == u"textDocument/didClose") {
        // Diagnostics stay on the client's side until replaced, so closing sends an empty list.
        // Version -1 leaves the version out, and a document that was not open sends nothing.
        if (m_documents.remove(uri))
            Notify(QStringLiteral("textDocument/publishDiagnostics"), DiagnosticsJson(uri, -1, {}));
    }
}

// Sends the full set for the document each time, errors and warnings together, because a new list
// replaces the previous one at the client. The version tells the client which text it belongs to.
void LspServer::Publish(const QString& uri, const LspDocument& document)
{
    std::vector<Diagnostic> diagnostics;
    if (document.Analysis) {
        diagnostics = document.Analysis->Diagnostics;
        diagnostics.insert(diagnostics.end(), document.Analysis->Warnings.begin(), document.Analysis->Warnings.end());
    } else {
        const QString text = QStringLiteral("Datei zu groß für die Analyse (mehr als %1 Zeichen)")
                                 .arg(LspDocument::MaxAnalysedCharacters);
        diagnostics.push_back({1, {0, 0}, Pass1Abort, text});
    }
    Notify(QStringLiteral("textDocument/publishDiagnostics"), DiagnosticsJson(uri, document.Version, diagnostics));
}

// Repeats the id unchanged, by which the client pairs the answer with its request. The body is
// compact UTF-8 JSON; m_send receives it without the length header.
void LspServer::Respond(const QJsonValue& id, const QJsonValue& result)
{
    const QJsonObject message{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                              {QStringLiteral("id"), id},
                              {QStringLiteral("result"), result}};
    m_send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// Carries error in place of result, as JSON-RPC allows only one of them. The id is null when the
// message had no usable one.
void LspServer::RespondError(const QJsonValue& id, int code, const QString& message)
{
    const QJsonObject error{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    const QJsonObject response{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                               {QStringLiteral("id"), id},
                               {QStringLiteral("error"), error}};
    m_send(QJsonDocument(response).toJson(QJsonDocument::Compact));
}

// Has no id, so the client sends no answer and none has to be awaited.
void LspServer::Notify(const QString& method, const QJsonObject& params)
{
    const QJsonObject message{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    m_send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}
