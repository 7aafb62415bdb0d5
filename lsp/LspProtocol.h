// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "language/Completion.h"
#include "language/Hover.h"
#include "language/Navigation.h"
#include "language/Outline.h"
#include "language/QuickFixes.h"
#include "language/SignatureHelp.h"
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
// The outline with the protocol's symbol kinds: code labels as functions, data labels as
// variables, equates as constants, .LOCAL blocks as namespaces holding their labels. Ranges
// run over whole lines, so `lines` gives each line's length.
QJsonArray DocumentSymbolsJson(const std::vector<q5::OutlineEntry>& outline, const QStringList& lines);
// The same symbols, flat, for workspace/symbol: those whose name contains `query`.
void AppendWorkspaceSymbols(const std::vector<q5::OutlineEntry>& outline, const QString& uri, const QString& query,
                            QJsonArray& list);
QJsonArray FoldingRangesJson(const q5::SourceAnalysis& analysis, const std::vector<q5::LineRange>& ranges);
QJsonObject SignatureHelpJson(const q5::Signature& signature);
QJsonObject DiagnosticJson(const q5::Diagnostic& diagnostic);
// Each location replaced by newText, as a WorkspaceEdit for one document.
QJsonObject WorkspaceEditJson(const QString& uri, const std::vector<q5::SourceLocation>& places,
                              const QString& newText);
QJsonArray CodeActionsJson(const QString& uri, const q5::SourceAnalysis& analysis,
                           const std::vector<q5::QuickFix>& fixes);
