// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/ErrorReasons.h"

#include "language/MnemonicHelp.h"
#include "options/OptionSet.h"

namespace q5 {

namespace {

// The statement of the line: its mnemonic or directive token.
const SourceToken* StatementOf(const SourceAnalysis& analysis, std::int32_t line)
{
    // Line numbers count from 1 and Lines from 0. A number outside the analysed text gives no
    // statement rather than a read past the end.
    if (line < 1 || line > std::int32_t(analysis.Lines.size())) return nullptr;
    const LineTokens& range = analysis.Lines[line - 1];
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i)
        if (analysis.Tokens[i].Kind == TokenKind::Mnemonic || analysis.Tokens[i].Kind == TokenKind::Directive)
            return &analysis.Tokens[i];
    // Also reached for an unknown mnemonic, for which ClassifyLine adds no token.
    return nullptr;
}

// The token the diagnostic points at, found by its start column alone; the ends need not agree.
// Null when no token of the line starts there.
const SourceToken* TokenUnder(const SourceAnalysis& analysis, const Diagnostic& diagnostic)
{
    if (diagnostic.Line < 1 || diagnostic.Line > std::int32_t(analysis.Lines.size())) return nullptr;
    const LineTokens& range = analysis.Lines[diagnostic.Line - 1];
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i)
        if (analysis.Tokens[i].Columns.Start == diagnostic.Columns.Start) return &analysis.Tokens[i];
    return nullptr;
}

// An undefined name is answered first, since a range would not explain it. Otherwise the reason
// depends on the statement's format and not on the refused operand.
QString ValueReason(const SourceAnalysis& analysis, const Diagnostic& diagnostic, const OptionSet& options)
{
    const SourceToken* token = TokenUnder(analysis, diagnostic);
    // A reference keeps a negative symbol index when the lookup from its line found nothing.
    if (token && (token->Kind == TokenKind::LabelReference || token->Kind == TokenKind::LocalLabelReference) &&
        token->Symbol < 0)
        return token->Kind == TokenKind::LocalLabelReference
            ? QStringLiteral("Kein lokales Label dieses Namens in diesem Block")
            : QStringLiteral("Kein Label dieses Namens ist definiert");
    const SourceToken* statement = StatementOf(analysis, diagnostic.Line);
    if (!statement) return {};
    // The token carries its position in the mnemonic table, so the name need not be looked up
    // again.
    const MnemonicSlot& slot = FilledMnemonicTable().Slots[statement->Mnemonic];
    switch (slot.Format) {
    case InstructionFormat::RegisterImmediate: return slot.Name + QStringLiteral(" nimmt 0 bis 15");
    case InstructionFormat::Trap: return QStringLiteral("TRAP nimmt die Nummern 0 bis 15");
    case InstructionFormat::LoadStore:
        // The field holds a word offset of 0 to 15, and a word is two bytes, hence the two ways to
        // state the same reach.
        return options.ByteOffset ? QStringLiteral("Der Offset ist ein Byte-Abstand von 0 bis 31")
                                  : QStringLiteral("Der Offset zählt Worte: 0 bis 15 (Byte-Offset ist aus)");
    default: return {};
    }
}

}  // namespace

// Most codes handled here have one fixed text; InvalidValue alone needs the line's tokens and the
// options. An empty string means there is nothing to add.
QString ReasonFor(const SourceAnalysis& analysis, const Diagnostic& diagnostic, const OptionSet& options)
{
    switch (diagnostic.Code) {
    case RegisterExpected: return QStringLiteral("Register sind R0 bis R15; SP nur nach .EXTOP und nur mit MOV");
    case InvalidValue: return ValueReason(analysis, diagnostic, options);
    // The numbers repeat Offset12Min and Offset12Max as text, so they must change along with those
    // constants.
    case InvalidOffset: return QStringLiteral("Ein Sprung reicht von -2048 bis 2047 Bytes hinter den Befehl");
    case UnresolvedEqu:
        return QStringLiteral("Der Wert von .EQU muss über dieser Zeile definiert sein, und vor .EQU steht ein Label");
    default: return {};
    }
}

}  // namespace q5
