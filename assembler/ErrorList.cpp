// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/ErrorList.h"

#include "assembler/CodeList.h"

namespace q5 {

// Students look these texts up in course sheets and scripts compare q5's output with them:
// keep every wording letter for letter, even where a newcomer would polish it.
QString ErrorText(std::int32_t code)
{
    switch (code) {
    case DuplicateLabel: return QStringLiteral("Mehrfach definiertes Label");
    case SyntaxError: return QStringLiteral("Fehlerhafte Syntax");
    case InvalidValue: return QStringLiteral("Ungültige Zahl oder undefiniertes Label");
    case InvalidOffset: return QStringLiteral("Ungültiger Offset");
    case MnemonicExpected: return QStringLiteral("Assemblerbefehl erwartet");
    case OpenParenExpected: return QStringLiteral("( erwartet");
    case CommaExpected: return QStringLiteral(", erwartet");
    case CloseParenExpected: return QStringLiteral(") erwartet");
    case InvalidString: return QStringLiteral("Ungültiger String");
    case RegisterExpected: return QStringLiteral("Register erwartet");
    case MissingOperand: return QStringLiteral("Fehlender Operand");
    case AddressTooLarge: return QStringLiteral("Adresse größer als $FFFF");
    case ProgramTooLarge: return QStringLiteral("Programm zu groß (mehr als %1 Worte)").arg(MaxPlacedWords);
    default: return QStringLiteral("?????????");  // also code 8, which never got a text
    }
}

QString ErrorEntryText(const ErrorEntry& entry) { return ErrorLineText(entry.Line, ErrorText(entry.Code)); }

QString ErrorLineText(std::int32_t line, const QString& text)
{
    return QStringLiteral("Fehler in Zeile ") + QString::number(line) + QStringLiteral(": ") + text;
}

}  // namespace q5
