#pragma once

#include "language/Completion.h"
#include "language/Hover.h"
#include "language/Navigation.h"
#include "language/SourceAnalysis.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The language service's answers in the Language Server Protocol's JSON. The service counts
// lines from 1, the protocol from 0; both count columns in UTF-16 code units from 0.

QJsonObject RangeJson(std::int32_t line, q5::ColumnSpan columns);
QJsonObject LocationJson(const QString& uri, const q5::SourceLocation& location);

// The parameters of textDocument/publishDiagnostics; a version below 0 is left out.
QJsonObject DiagnosticsJson(const QString& uri, std::int64_t version, const std::vector<q5::Diagnostic>& diagnostics);

// The legend the server announces, and the tokens relative to each other as the protocol
// packs them: five numbers per token.
QJsonObject SemanticTokensLegend();
QJsonArray SemanticTokensData(const std::vector<q5::SourceToken>& tokens);

QJsonObject HoverJson(const q5::HoverText& hover);
// Each item replaces `word` of line `line` (1-based) with its text, so that no client has to
// guess where the word begins.
QJsonArray CompletionJson(const std::vector<q5::Completion>& items, std::int32_t line, q5::ColumnSpan word);
QJsonArray DocumentSymbolsJson(const std::vector<q5::DocumentSymbol>& symbols);
