// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/MnemonicHelp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace q5;

namespace {

// The names of every alternation "(?:A|B|C)" in a pattern, upper case.
QStringList Alternatives(const QString& pattern)
{
    QStringList names;
    QRegularExpressionMatchIterator found =
        QRegularExpression(QStringLiteral("\\(\\?:([A-Z0-9|]+)\\)")).globalMatch(pattern);
    while (found.hasNext()) names << found.next().captured(1).split(u'|', Qt::SkipEmptyParts);
    return names;
}

QString PatternOf(const QJsonObject& rule) { return rule.value(u"begin").toString() + rule.value(u"match").toString(); }

}  // namespace

// Editors without the language server highlight with the grammar. It reads a statement by
// its mnemonic's operand slots, so every mnemonic and directive of the assembler's table
// must be in the one statement rule of its format, or a new one would show as plain text.
TEST(Grammar, PutsEveryMnemonicAndDirectiveInTheRuleOfItsFormat)
{
    QFile file(QStringLiteral(Q5_EDITORS_DIR "/q5.tmLanguage.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject repository = QJsonDocument::fromJson(file.readAll()).object().value(u"repository").toObject();

    using enum InstructionFormat;
    const struct {
        const char* rule;
        std::vector<InstructionFormat> formats;  // of the mnemonics, and the print directives
        QStringList directives;                  // the other directives, by name
    } rules[] = {
        {"register-first", {OneRegister, RegisterImmediate, Print}, {".STACK", ".PUSH", ".POP"}},
        {"two-registers", {TwoRegisters}, {}},
        {"load-store", {LoadStore}, {}},
        {"values", {Branch, Trap, NoOperand, PrintNoOperand}, {".ORG", ".DEFW", ".DEFS", ".EQU"}},
        {"string-statement", {}, {".ASCII", ".ASSHO"}},
        {"ignored-operands", {}, {".LOCAL", ".ENDLOCAL", ".EXTOP"}},
        {"end", {}, {".END"}},
    };
    const MnemonicTable& table = FilledMnemonicTable();
    QStringList everyName;
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.rule);
        QSet<QString> expected;
        for (int position = 1; position < MnemonicSlots; ++position) {
            const MnemonicSlot& slot = table.Slots[position];
            if (slot.Name.isEmpty()) continue;
            const bool byFormat = slot.Format != Directive &&
                std::find(rule.formats.begin(), rule.formats.end(), slot.Format) != rule.formats.end();
            if (byFormat || rule.directives.contains(slot.Name))
                expected.insert(slot.Name.startsWith(u'.') ? slot.Name.mid(1) : slot.Name);
        }
        const QStringList names = Alternatives(PatternOf(repository.value(QString::fromUtf8(rule.rule)).toObject()));
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()), expected);
        everyName << names;
    }
    int slotsUsed = 0;
    for (int position = 1; position < MnemonicSlots; ++position)
        slotsUsed += table.Slots[position].Name.isEmpty() ? 0 : 1;
    EXPECT_EQ(everyName.size(), slotsUsed);  // none left out, none in two rules

    // Every pattern compiles.
    for (const QString& key : repository.keys()) {
        const QJsonObject rule = repository.value(key).toObject();
        for (const char* field : {"match", "begin"}) {
            const QString pattern = rule.value(QString::fromUtf8(field)).toString();
            if (pattern.isEmpty()) continue;
            SCOPED_TRACE(key.toStdString());
            EXPECT_TRUE(QRegularExpression(pattern).isValid()) << pattern.toStdString();
        }
    }
}
