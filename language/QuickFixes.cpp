// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/QuickFixes.h"

#include "isa/Mnemonics.h"
#include "isa/UpperCase.h"
#include "language/MnemonicHelp.h"

namespace q5 {

namespace {

// One insertion, deletion, substitution or swap of neighbours apart.
bool OneEditApart(const QString& a, const QString& b)
{
    // A mnemonic spelt correctly is no neighbour of itself.
    if (a == b) return false;
    const qsizetype n = a.size(), m = b.size();
    if (std::abs(n - m) > 1) return false;
    // From here i is the length of the common prefix, and only what follows it decides.
    qsizetype i = 0;
    while (i < n && i < m && a[i] == b[i]) ++i;
    if (n == m) {
        // Substitution: MOX and MOV differ at 2, and the rests behind it are equal.
        if (a.mid(i + 1) == b.mid(i + 1)) return true;
        // Swap: ADUD and ADDU differ at 2, where U and D change places. The test of i + 1 guards
        // the reads behind it.
        return i + 1 < n && a[i] == b[i + 1] && a[i + 1] == b[i] && a.mid(i + 2) == b.mid(i + 2);
    }
    // Skips one character of the longer string: for ADU and ADDU, i is 2 and both rests are U.
    return n > m ? a.mid(i + 1) == b.mid(i) : a.mid(i) == b.mid(i + 1);
}

// The one real mnemonic a misspelt statement is one edit away from; empty when none or more.
QString OnlyNeighbour(const QString& written)
{
    QString upper = written;
    UpperCaseCodeUnits(upper, upper.size());
    const MnemonicTable& mnemonics = FilledMnemonicTable();
    QString found;
    for (int position = 1; position < MnemonicSlots; ++position) {
        const QString& name = mnemonics.Slots[position].Name;
        if (!OneEditApart(upper, name)) continue;
        // A second neighbour makes the choice ambiguous: LSX is one edit from both LSL and LSR, so
        // nothing is offered.
        if (!found.isEmpty()) return {};
        found = name;
    }
    // Only a word without any capital gets a lower-case fix: hlt becomes halt, but Hlt becomes
    // HALT.
    const bool lower = std::none_of(written.begin(), written.end(), [](QChar c) { return c.isUpper(); });
    return lower ? found.toLower() : found;
}

const SourceToken* TokenStartingAt(const SourceAnalysis& analysis, std::int32_t line, qsizetype start)
{
    const LineTokens& range = analysis.Lines[line - 1];
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i)
        if (analysis.Tokens[i].Columns.Start == start) return &analysis.Tokens[i];
    return nullptr;
}

// `ADDU R2 R1`: the assembler stops at the second register where it wants a comma.
std::optional<QuickFix> MissingComma(const SourceAnalysis& analysis, const Diagnostic& d)
{
    const SourceToken* at = TokenStartingAt(analysis, d.Line, d.Columns.Start);
    // The first token of the line is ruled out because the token before it would belong to an
    // earlier line, or not exist.
    if (!at || at->Kind != TokenKind::Register || at == &analysis.Tokens[analysis.Lines[d.Line - 1].First]) return {};
    const SourceToken* before = at - 1;
    if (before->Kind != TokenKind::Register) return {};
    // Start and end are equal, so the comma is inserted and replaces nothing: ADDU R2 R1 becomes
    // ADDU R2, R1. The final 0 is overwritten by QuickFixesFor.
    return QuickFix{
        QStringLiteral("Komma einfügen"), d.Line, {before->Columns.End, before->Columns.End}, QStringLiteral(","), 0};
}

std::optional<QuickFix> Misspelt(const QStringList& lines, const Diagnostic& d)
{
    // The columns index into this text, so lines must be the source the analysis was made from.
    const QString written = lines[d.Line - 1].mid(d.Columns.Start, d.Columns.End - d.Columns.Start);
    const QString fix = OnlyNeighbour(written);
    if (fix.isEmpty()) return {};
    return QuickFix{QStringLiteral("Ersetzen durch %1").arg(fix), d.Line, d.Columns, fix, 0};
}

}  // namespace

std::vector<QuickFix> QuickFixesFor(const SourceAnalysis& analysis, const QStringList& lines, std::int32_t first,
                                    std::int32_t last)
{
    std::vector<QuickFix> fixes;
    for (std::size_t k = 0; k < analysis.Diagnostics.size(); ++k) {
        const Diagnostic& d = analysis.Diagnostics[k];
        // Checked against both the text and the analysis, since the helpers index each by line -
        // 1; first must be at least 1 to keep that index from going negative.
        if (d.Line < first || d.Line > last || d.Line > lines.size() || d.Line > std::int32_t(analysis.Lines.size()) ||
            !d.Columns.Known())
            continue;
        std::optional<QuickFix> fix;
        if (d.Code == CommaExpected) fix = MissingComma(analysis, d);
        if (d.Code == MnemonicExpected) fix = Misspelt(lines, d);
        if (!fix) continue;
        // Not every diagnostic yields a fix, so the index in the result can't stand for it.
        fix->Diagnostic = k;
        fixes.push_back(*fix);
    }
    return fixes;
}

}  // namespace q5
