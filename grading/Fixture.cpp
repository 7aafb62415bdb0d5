// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/Fixture.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "emulator/MemoryMap.h"

#include <QRegularExpression>

#include <memory>

namespace q5 {

namespace {

// A submission's local (@) labels stay inside its blocks; only global names reach the fixture.
bool IsGlobal(const Symbol& symbol) { return !symbol.Name.startsWith(u'@'); }

// Compares exactly. UndefinedNames passes names in upper case, so a symbol is found only if its
// name is stored that way.
bool Defines(const std::vector<Symbol>& symbols, const QString& name)
{
    for (const Symbol& symbol : symbols)
        if (symbol.Name == name) return true;
    return false;
}

// The operands of a source line: without its comment, strings, label and mnemonic.
QString OperandsOf(const QString& line)
{
    QString code;
    bool quoted = false;
    // Text in quotes becomes blanks, so a word in a string is not taken for a label and a
    // semicolon there does not start a comment.
    for (const QChar c : line) {
        if (c == u'"') quoted = !quoted;
        if (!quoted && c == u';') break;
        code += quoted || c == u'"' ? QChar(u' ') : c;
    }
    // The label is optional: "LOOP: LD R1, X" and "LD R1, X" both leave " R1, X".
    static const QRegularExpression labelAndMnemonic(QStringLiteral("^\\s*([^\\s:;]+:)?\\s*\\S*"));
    return code.remove(labelAndMnemonic);
}

}  // namespace

FixtureAssembly AssembleFixture(const TestPlan& plan, const std::vector<Symbol>& known, Word start)
{
    QStringList lines;
    for (const Symbol& symbol : known)
        if (IsGlobal(symbol)) lines << symbol.Name + QStringLiteral(": .EQU ") + QString::number(symbol.Value);
    lines << QStringLiteral(".ORG ") + QString::number(start);
    const auto prefix = static_cast<std::int32_t>(lines.size());
    lines += plan.Fixture;

    const auto assembler = std::make_unique<Assembler>();
    const AssembleOutcome outcome = AssembleSource(*assembler, lines, plan.Options);
    FixtureAssembly result;
    result.Pass1Aborted = outcome.Pass1Aborted;
    result.ExtendedOps = assembler->ExtendedOps;
    for (const ErrorEntry& entry : assembler->Errors.Entries)
        result.Errors.push_back({entry.Line - prefix, entry.Code, ErrorText(entry.Code)});
    // Symbols from the lines before the fixture are the submission's equates and are left out. The
    // labels kept here still carry their line in the combined source, not in the fixture.
    for (const Symbol& symbol : assembler->Symbols.All())
        if (symbol.Line > prefix) result.Labels.push_back(symbol);
    result.Code = std::move(assembler->Code);
    for (CodeItem& item : result.Code) item.Line = NoLine;
    return result;
}

// Names are looked up in upper case but returned as spelled. Repeats are dropped by spelling, so
// "abc" and "ABC" can both appear.
QStringList UndefinedNames(const QString& line, const std::vector<Symbol>& fixtureLabels,
                           const std::vector<Symbol>& known)
{
    // A register is no label; a number starts with a digit, $ or %, so it never matches.
    static const QRegularExpression name(QStringLiteral("(?<![\\w$%@.])[A-Za-z_][\\w]*"));
    static const QRegularExpression registerName(QStringLiteral("^(R\\d+|SP|PC)$"));
    QStringList names;
    for (const QRegularExpressionMatch& match : name.globalMatch(OperandsOf(line))) {
        const QString upper = match.captured().toUpper();
        if (registerName.match(upper).hasMatch() || names.contains(match.captured())) continue;
        if (!Defines(fixtureLabels, upper) && !Defines(known, upper)) names << match.captured();
    }
    return names;
}

std::vector<FixtureError> FixtureFaults(const TestPlan& plan)
{
    // Without known symbols, a label that a submission should provide shows up as an InvalidValue
    // error, which the loop below sorts out.
    const FixtureAssembly fixture = AssembleFixture(plan, {}, 0);
    std::vector<FixtureError> faults;
    for (const FixtureError& error : fixture.Errors) {
        // Error lines count from 1. For a line outside the fixture, value gives an empty string,
        // which has no undefined names, so the error is kept.
        const QString line = plan.Fixture.value(error.Line - 1);
        if (error.Code == InvalidValue && !UndefinedNames(line, fixture.Labels, {}).isEmpty()) continue;
        faults.push_back(error);
    }
    if (fixture.Pass1Aborted && faults.empty()) faults.push_back({0, 0, Pass1AbortMessage.trimmed()});
    return faults;
}

}  // namespace q5
