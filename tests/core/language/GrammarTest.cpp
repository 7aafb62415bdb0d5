#include "language/MnemonicHelp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace q5;

namespace {

// The names of an alternation "(?:A|B|C)" in a pattern, upper case.
QSet<QString> Alternatives(const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(\\?:([A-Z0-9|]+)\\)")).match(pattern);
    QSet<QString> names;
    for (const QString& name : match.captured(1).split(u'|', Qt::SkipEmptyParts)) names.insert(name);
    return names;
}

}  // namespace

// Editors without the language server highlight with the grammar; its word lists must be
// the assembler's table, or a new directive would show as plain text there.
TEST(Grammar, NamesExactlyTheMnemonicsAndDirectivesOfTheTable)
{
    QFile file(QStringLiteral(Q5_EDITORS_DIR "/q5.tmLanguage.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject repository = QJsonDocument::fromJson(file.readAll()).object().value(u"repository").toObject();

    QSet<QString> mnemonics, directives;
    const MnemonicTable& table = FilledMnemonicTable();
    for (int position = 1; position < MnemonicSlots; ++position) {
        const QString& name = table.Slots[position].Name;
        if (name.startsWith(u'.'))
            directives.insert(name.mid(1));
        else
            mnemonics.insert(name);
    }
    EXPECT_EQ(Alternatives(repository.value(u"mnemonic").toObject().value(u"match").toString()), mnemonics);
    EXPECT_EQ(Alternatives(repository.value(u"directive").toObject().value(u"match").toString()), directives);

    // Every pattern compiles.
    for (const QString& key : repository.keys()) {
        const QString match = repository.value(key).toObject().value(u"match").toString();
        if (match.isEmpty()) continue;
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(QRegularExpression(match.startsWith(u"(?i)") ? match.mid(4) : match).isValid());
    }
}
