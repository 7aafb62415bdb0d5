// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Rename.h"

#include "isa/Mnemonics.h"
#include "isa/UpperCase.h"
#include "language/MnemonicHelp.h"

#include <algorithm>
#include <optional>

namespace q5 {

namespace {

bool IsNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A name every reader takes for a label: a letter or _ first (after the @ of a local
// label), then letters, digits and _; never a register or a mnemonic.
std::optional<QString> NameProblem(const QString& name, bool local)
{
    if (local != name.startsWith(u'@'))
        return local ? QStringLiteral("Ein lokales Label behält sein @ am Anfang")
                     : QStringLiteral("Nur lokale Labels beginnen mit @");
    const QString body = local ? name.mid(1) : name;
    if (body.isEmpty() || !(body[0].isLetter() || body[0] == u'_') ||
        !std::all_of(body.begin(), body.end(), IsNameCharacter))
        return QStringLiteral("„%1“ ist kein gültiger Labelname").arg(name);
    QString upper = name;
    UpperCaseCodeUnits(upper, upper.size());
    if (RegisterNumber(upper) != NoRegister) return QStringLiteral("„%1“ ist ein Register").arg(name);
    if (FindMnemonic(FilledMnemonicTable(), upper) != NoMnemonic)
        return QStringLiteral("„%1“ ist ein Assemblerbefehl").arg(name);
    return std::nullopt;
}

}  // namespace

std::variant<RenameTarget, RenameRefusal> PrepareRename(const SourceAnalysis& analysis, std::int32_t line,
                                                        qsizetype column)
{
    const SourceToken* token = analysis.TokenAt(line, column);
    if (!token || !IsLabelKind(token->Kind)) return RenameRefusal{QStringLiteral("Nur Labels lassen sich umbenennen")};
    if (token->Symbol < 0) return RenameRefusal{QStringLiteral("Dieses Label ist nirgends definiert")};
    const QString& written =
        token->Symbol < int(analysis.Spellings.size()) ? analysis.Spellings[token->Symbol] : QString();
    return RenameTarget{{token->Line, token->Columns},
                        written.isEmpty() ? analysis.Symbols[token->Symbol].Name : written};
}

std::variant<std::vector<SourceLocation>, RenameRefusal> Rename(const SourceAnalysis& analysis, std::int32_t line,
                                                                qsizetype column, const QString& newName)
{
    const auto target = PrepareRename(analysis, line, column);
    if (const auto* refusal = std::get_if<RenameRefusal>(&target)) return *refusal;
    const int symbol = analysis.TokenAt(line, column)->Symbol;
    const Symbol& renamed = analysis.Symbols[symbol];
    if (const auto problem = NameProblem(newName, renamed.Name.startsWith(u'@'))) return RenameRefusal{*problem};

    // The new name must find nothing else where the old one is defined, nor take the place
    // of another symbol where that one is used: one name, one symbol, as before.
    QString upper = newName;
    UpperCaseCodeUnits(upper, upper.size());
    for (int other = 0; other < int(analysis.Symbols.All().size()); ++other) {
        const Symbol& s = analysis.Symbols[other];
        if (other != symbol && s.Name == upper && s.Scope == renamed.Scope)
            return RenameRefusal{QStringLiteral("„%1“ gibt es schon (Zeile %2)").arg(newName).arg(s.Line)};
    }
    return ReferencesAt(analysis, line, column, true);
}

}  // namespace q5
