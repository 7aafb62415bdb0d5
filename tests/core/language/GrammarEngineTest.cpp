// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceReader.h"
#include "language/SourceAnalysis.h"
#include "options/OptionSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace q5;

namespace {

// What a column is coloured as: the scope the grammar gives it, named the grammar's way.
QString ScopeOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Mnemonic: return QStringLiteral("keyword.mnemonic.q5");
    case TokenKind::Directive: return QStringLiteral("keyword.control.directive.q5");
    case TokenKind::Register: return QStringLiteral("variable.language.register.q5");
    case TokenKind::Number: return QStringLiteral("constant.numeric.q5");
    case TokenKind::MalformedNumber: return QStringLiteral("invalid.illegal.numeric.q5");
    case TokenKind::Label:
    case TokenKind::LocalLabel: return QStringLiteral("entity.name.label.q5");
    case TokenKind::LabelReference:
    case TokenKind::LocalLabelReference: return QStringLiteral("variable.other.label.q5");
    case TokenKind::String: return QStringLiteral("string.quoted.double.q5");
    case TokenKind::Comment: return QStringLiteral("comment.line.semicolon.q5");
    }
    return {};
}

// The scopes that colour; the rest (source.q5, punctuation) leave a column plain.
bool Colours(const QString& scope)
{
    return scope != QStringLiteral("source.q5") && !scope.startsWith(QStringLiteral("punctuation."));
}

// Every source the repository ships: the examples and the golden cases.
QStringList Sources()
{
    QStringList files;
    for (const char* folder : {Q5_EXAMPLES_DIR, Q5_GOLDEN_DIR}) {
        QDirIterator found(QString::fromUtf8(folder), {QStringLiteral("*.asm")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (found.hasNext()) files << found.next();
    }
    files.sort();
    return files;
}

// Runs the grammar through the TextMate engine on the given files' lines; empty with a
// reason in `why` when Node or the engine's packages are not installed.
QJsonArray TokenisedByTheEngine(const QList<QStringList>& sources, const QStringList& names, QString& why)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString engine = QStringLiteral(Q5_TEXTMATE_DIR);
    if (node.isEmpty()) {
        why = QStringLiteral("node not found");
        return {};
    }
    if (!QFileInfo::exists(engine + QStringLiteral("/node_modules/vscode-textmate/package.json"))) {
        why = QStringLiteral("the TextMate engine is not installed (scripts/install-textmate.sh)");
        return {};
    }
    QJsonArray files;
    for (qsizetype i = 0; i < sources.size(); ++i)
        files.append(QJsonObject{{QStringLiteral("name"), names[i]},
                                 {QStringLiteral("lines"), QJsonArray::fromStringList(sources[i])}});
    const QJsonObject request{{QStringLiteral("grammar"), QStringLiteral(Q5_EDITORS_DIR "/q5.tmLanguage.json")},
                              {QStringLiteral("files"), files}};
    QProcess process;
    process.start(node, {engine + QStringLiteral("/tokenize.js")});
    process.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "the engine failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

bool IsRegisterOrLabel(const QString& scope)
{
    return scope == ScopeOf(TokenKind::Register) || scope == ScopeOf(TokenKind::LabelReference);
}

}  // namespace

// Editors without q5 lsp colour with the TextMate grammar. Run in a real TextMate engine
// over every shipped source, it must colour each column as the language service, which
// reads the text as the assembler does, classifies it: nothing after .END, a label by its
// place and not its name, a number only where the assembler takes it.
TEST(GrammarEngine, ColoursEveryShippedSourceAsTheLanguageService)
{
    const QStringList names = Sources();
    ASSERT_FALSE(names.isEmpty());
    QList<QStringList> sources;
    for (const QString& name : names) sources << ReadSource(name).Lines;

    QString why;
    const QJsonArray tokenised = TokenisedByTheEngine(sources, names, why);
    if (!why.isEmpty()) {
        // CI installs the engine: there a missing one is a fault, not a reason to skip.
        if (std::getenv("Q5_REQUIRE_TEXTMATE")) FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_EQ(tokenised.size(), names.size());

    int mismatches = 0;
    for (qsizetype f = 0; f < names.size(); ++f) {
        const QStringList& lines = sources[f];
        const SourceAnalysis analysis = AnalyseSource(lines, OptionSet{});
        QSet<std::int32_t> faulty;
        for (const Diagnostic& diagnostic : analysis.Diagnostics) faulty.insert(diagnostic.Line);
        const QJsonArray engineLines = tokenised[f].toObject().value(u"lines").toArray();
        for (qsizetype l = 0; l < lines.size(); ++l) {
            const QString& text = lines[l];
            QStringList expected(text.size(), QString());
            const LineTokens& range = analysis.Lines[static_cast<std::size_t>(l)];
            for (int t = range.First; t < range.First + range.Count; ++t) {
                const SourceToken& token = analysis.Tokens[static_cast<std::size_t>(t)];
                for (qsizetype c = token.Columns.Start; c < token.Columns.End && c < text.size(); ++c)
                    expected[c] = ScopeOf(token.Kind);
            }
            QStringList seen(text.size(), QString());
            for (const QJsonValueRef value : engineLines[l].toArray()) {
                const QJsonObject token = value.toObject();
                const QJsonArray scopes = token.value(u"scopes").toArray();
                const QString scope = scopes.last().toString();
                if (!Colours(scope)) continue;
                for (int c = token.value(u"start").toInt(); c < token.value(u"end").toInt() && c < text.size(); ++c)
                    seen[c] = scope;
            }
            // One report per run of differing columns, so a wrong token is one line.
            for (qsizetype c = 0; c < text.size(); ++c) {
                if (seen[c] == expected[c]) continue;
                // In a line with an error (a missing comma) a word spelled like a register may
                // be read either way: a register where one is expected, or the label it spells.
                if (faulty.contains(std::int32_t(l + 1)) && IsRegisterOrLabel(seen[c]) &&
                    IsRegisterOrLabel(expected[c]))
                    continue;
                qsizetype end = c;
                while (end < text.size() && seen[end] == seen[c] && expected[end] == expected[c]) ++end;
                if (++mismatches <= 40)
                    ADD_FAILURE() << QFileInfo(names[f]).fileName().toStdString() << ':' << l + 1 << ':' << c + 1
                                  << ": \"" << text.mid(c, end - c).toStdString() << "\" is "
                                  << (expected[c].isEmpty() ? "plain" : expected[c].toStdString())
                                  << " to the language service, "
                                  << (seen[c].isEmpty() ? "plain" : seen[c].toStdString()) << " to the grammar";
                c = end - 1;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}
