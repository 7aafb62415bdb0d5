// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/SourceAnalysis.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "assembler/Pass1.h"
#include "assembler/Pass2.h"
#include "checks/CheckSwitches.h"
#include "language/LineClassifier.h"
#include "language/StaticChecks.h"
#include "options/OptionSet.h"

namespace q5 {

namespace {

void CollectDiagnostics(const Assembler& assembler, bool aborted, const QStringList& lines,
                        std::vector<Diagnostic>& diagnostics)
{
    for (const ErrorEntry& entry : assembler.Errors.Entries) {
        ColumnSpan columns = entry.Columns;
        // An error without known columns marks its full line; a line number outside the text gets
        // the empty span 0 to 0 instead of an index out of range.
        if (!columns.Known()) {
            const qsizetype length = entry.Line >= 1 && entry.Line <= lines.size() ? lines[entry.Line - 1].size() : 0;
            columns = {0, length};
        }
        diagnostics.push_back({entry.Line, columns, entry.Code, ErrorText(entry.Code)});
    }
    // The abort stands where the first error that caused it does.
    if (aborted && !diagnostics.empty()) {
        // The copy keeps the first error's line and columns. With an empty error list no abort
        // entry is added, and Pass1Aborted alone tells of it.
        Diagnostic abort = diagnostics.front();
        abort.Code = Pass1Abort;
        abort.Text = Pass1AbortMessage.trimmed();
        diagnostics.push_back(abort);
    }
}

// The mnemonic's columns on the line, where a warning about its instruction goes.
ColumnSpan StatementColumns(const SourceAnalysis& analysis, const QStringList& lines, std::int32_t line)
{
    const LineTokens& range = analysis.Lines[line - 1];
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i)
        if (analysis.Tokens[i].Kind == TokenKind::Mnemonic || analysis.Tokens[i].Kind == TokenKind::Directive)
            return analysis.Tokens[i].Columns;
    return {0, lines[line - 1].size()};
}

}  // namespace

const SourceToken* SourceAnalysis::TokenAt(std::int32_t line, qsizetype column) const
{
    if (line < 1 || line > std::int32_t(Lines.size())) return nullptr;
    const LineTokens& range = Lines[line - 1];
    const SourceToken* touching = nullptr;
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i) {
        const SourceToken& token = Tokens[i];
        // End is exclusive. With tokens at 0..3 and 3..5, column 3 touches the first but lies in
        // the second, so the loop goes on and returns the second.
        if (column >= token.Columns.Start && column < token.Columns.End) return &token;
        if (column == token.Columns.End) touching = &token;
    }
    return touching;
}

LocalBlockState SourceAnalysis::BlocksAt(std::int32_t line) const
{
    if (Lines.empty()) return {};
    if (line < 1) return Lines.front().Blocks;
    if (line > std::int32_t(Lines.size())) line = std::int32_t(Lines.size());
    return Lines[line - 1].Blocks;
}

SourceAnalysis AnalyseSource(const QStringList& lines, const OptionSet& options)
{
    SourceAnalysis analysis;
    Assembler assembler;
    ResetAssembler(assembler);
    // The listing stays closed and no output file is written: only the passes run.
    OptionSet quiet = options;
    quiet.List_opt = quiet.ROMRAM_opt = quiet.Altb = quiet.simuram = false;
    analysis.Pass1Aborted = Pass1(assembler, lines);
    if (!analysis.Pass1Aborted) Pass2(assembler, lines, quiet);
    CollectDiagnostics(assembler, analysis.Pass1Aborted, lines, analysis.Diagnostics);
    analysis.Symbols = std::move(assembler.Symbols);

    // The block state as both passes keep it; a duplicate label line is read by pass 1
    // with the label as its mnemonic, so its .LOCAL or .ENDLOCAL does not count there.
    std::vector<int> definedOn(lines.size(), -1);
    const std::vector<Symbol>& symbols = analysis.Symbols.All();
    analysis.Spellings.resize(symbols.size());
    for (int i = 0; i < int(symbols.size()); ++i) definedOn[symbols[i].Line - 1] = i;
    std::vector<int> mnemonics(lines.size(), NoMnemonic);  // of each line's statement
    LocalBlockState blocks;
    bool ended = false;  // pass 2 reads no line after .END's, so nothing there is a token
    analysis.Lines.reserve(lines.size());
    analysis.Tokens.reserve(lines.size() * 4);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        LineTokens range{std::int32_t(analysis.Tokens.size()), 0, blocks};
        if (ended) {
            analysis.Lines.push_back(range);
            continue;
        }
        const ClassifiedLine line = ClassifyLine(lines[i], std::int32_t(i + 1), definedOn[i], assembler.Mnemonics,
                                                 analysis.Symbols, blocks, analysis.Tokens);
        range.Count = std::int32_t(analysis.Tokens.size()) - range.First;
        if (definedOn[i] >= 0)
            for (std::int32_t t = range.First; t < range.First + range.Count; ++t)
                if (const SourceToken& token = analysis.Tokens[t]; IsDefinitionKind(token.Kind) && token.Symbol >= 0)
                    analysis.Spellings[token.Symbol] =
                        lines[i].mid(token.Columns.Start, token.Columns.End - token.Columns.Start);
        analysis.Lines.push_back(range);
        mnemonics[i] = line.Mnemonic;
        // Pass 2 stops at .END after a duplicate label too; only the blocks are pass 1's.
        ended = line.Mnemonic == DirectiveEND;
        if (line.LabelIsDuplicate) continue;
        if (line.Mnemonic == DirectiveLOCAL) {
            blocks.InLocalBlock = true;
            ++blocks.LocalBlockCount;
        } else if (line.Mnemonic == DirectiveENDLOCAL) {
            blocks.InLocalBlock = false;
        }
    }
    if (analysis.Diagnostics.empty())
        for (const StaticMistake& mistake :
             FindStaticMistakes(assembler.Code, mnemonics, options, assembler.ExtendedOps))
            analysis.Warnings.push_back({mistake.Line, StatementColumns(analysis, lines, mistake.Line), CheckWarning,
                                         mistake.Text, SwitchOf(mistake.Kind).Name});
    return analysis;
}

}  // namespace q5
