// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/TestFileReader.h"

#include "grading/TestFileParser.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>

namespace q5 {

// The array check comes first so that a value of the wrong shape gets this message. Each element
// must be exactly one line, because AssembleSubmissionLines maps an error's line number back to
// the text as element Line - 1; a line break inside one string would shift every later line.
bool TestFileParser::Fixture(const QJsonValue& value, const QString& path, QStringList& result)
{
    if (!value.isArray()) return Fail(path, QStringLiteral("expected an array of source lines"));
    if (!Lines(value, path, result)) return false;
    for (qsizetype i = 0; i < result.size(); ++i)
        if (result[i].contains(u'\n') || result[i].contains(u'\r'))
            return Fail(JsonLocator::Element(path, i),
                        QStringLiteral("one source line per string, without line breaks"));
    return true;
}

bool TestFileParser::Options(const QJsonValue& value, const QString& path, TestPlan& plan)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    // Take passes over absent keys in silence, so a misspelt key would simply have no effect.
    // Checking the names first turns it into an error.
    if (!KnownKeys(object, path,
                   {"wordOffset", "trap", "mmu", "interrupts", "isr", "dollar", "breakOnError", "randomize"}))
        return false;
    const JsonMembers members{object, path};
    OptionSet& options = plan.Options;
    // The file's key is the opposite of the stored flag. Starting from the negated default keeps
    // that default when the key is absent: with ByteOffset false, wordOffset starts true and is
    // turned back into false below.
    bool wordOffset = !options.ByteOffset;
    // The chain stops at the first failure, in the order written here and not in the order of the
    // file. Randomize gets the optional itself, so that false can leave it without a seed.
    const bool read = Take(members, "wordOffset", wordOffset, &TestFileParser::Bool) &&
        Take(members, "trap", options.Trap_opt, &TestFileParser::Bool) &&
        Take(members, "mmu", options.MMUopt, &TestFileParser::Bool) &&
        Take(members, "interrupts", options.InterOPT, &TestFileParser::Bool) &&
        Take(members, "dollar", options.dolopt, &TestFileParser::Bool) &&
        Take(members, "breakOnError", plan.BreakOnError, &TestFileParser::Bool) &&
        Take(members, "isr", options.IsrAddress, &TestFileParser::Word16) &&
        (!members.Has("randomize") || Randomize(members.At("randomize"), members.PathOf("randomize"), plan.RandomSeed));
    options.ByteOffset = !wordOffset;
    return read;
}

// true: a seed of its own for this run (printed, so the run can be repeated); a number
// from 0 to 4294967295: that seed; false: the machine starts zeroed.
bool TestFileParser::Randomize(const QJsonValue& value, const QString& path, std::optional<std::uint32_t>& result)
{
    // Only true draws a seed; false succeeds and leaves result untouched.
    if (value.isBool()) {
        if (value.toBool()) result = std::random_device()();
        return true;
    }
    // JSON numbers arrive as doubles, so whole numbers are checked by hand: 2.5 differs from its
    // floor 2 and is refused, as is the string "5", which is no number. The range check must
    // precede the cast, because converting a double outside the range of uint32_t is undefined.
    // The upper bound, 2^32 - 1, is exact in a double.
    const double seed = value.toDouble(-1);
    if (!value.isDouble() || seed != std::floor(seed) || seed < 0 || seed > 4294967295.0)
        return Fail(path, QStringLiteral("expected true, false or a seed from 0 to 4294967295"));
    result = static_cast<std::uint32_t>(seed);
    return true;
}

// Absent members leave their field as it was. Registers are read here by CheckedRegisters and in
// Case by StartRegisters, while memory uses the same reader in both places.
bool TestFileParser::Expectation(const QJsonValue& value, const QString& path, CaseExpectation& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path,
                   {"terminal", "terminalMatches", "registers", "memory", "display", "carry", "end", "messages",
                    "maxInstructions", "hints"}))
        return false;
    const JsonMembers members{object, path};
    return Take(members, "terminal", result.Terminal, &TestFileParser::String) &&
        Take(members, "terminalMatches", result.TerminalPattern, &TestFileParser::Pattern) &&
        Take(members, "registers", result.Registers, &TestFileParser::CheckedRegisters) &&
        Take(members, "memory", result.Memory, &TestFileParser::Memory) &&
        Take(members, "display", result.Display, &TestFileParser::Word16) &&
        Take(members, "carry", result.Carry, &TestFileParser::Bool) &&
        Take(members, "end", result.End, &TestFileParser::End) &&
        Take(members, "messages", result.Messages, &TestFileParser::Lines) &&
        Take(members, "maxInstructions", result.MaxInstructions, &TestFileParser::Limit) &&
        Take(members, "hints", result.Hints, &TestFileParser::Hints);
}

bool TestFileParser::Case(const QJsonValue& value, const QString& path, TestCase& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path,
                   {"name", "points", "hint", "hidden", "input", "clock", "limit", "outputLimit", "registers", "memory",
                    "expect"}))
        return false;
    const JsonMembers members{object, path};
    // A missing name is reported at the case itself, as there is no member to point to; a blank
    // one is reported at the member. trimmed() serves only this test, the name is stored as
    // written.
    if (!members.Has("name")) return Fail(path, QStringLiteral("a case needs a \"name\""));
    if (!Take(members, "name", result.Name, &TestFileParser::String)) return false;
    if (result.Name.trimmed().isEmpty()) return Fail(members.PathOf("name"), QStringLiteral("the name is empty"));
    // Limit and OutputLimit already hold the file's defaults when Case is called, so a case that
    // gives neither keeps those.
    return Take(members, "points", result.Points, &TestFileParser::Points) &&
        Take(members, "hint", result.Hint, &TestFileParser::String) &&
        Take(members, "hidden", result.Hidden, &TestFileParser::Bool) &&
        Take(members, "input", result.Input, &TestFileParser::Input) &&
        Take(members, "clock", result.ClockEvery, &TestFileParser::Limit) &&
        Take(members, "limit", result.Limit, &TestFileParser::Limit) &&
        Take(members, "outputLimit", result.OutputLimit, &TestFileParser::Limit) &&
        Take(members, "registers", result.Registers, &TestFileParser::StartRegisters) &&
        Take(members, "memory", result.Memory, &TestFileParser::Memory) &&
        Take(members, "expect", result.Expect, &TestFileParser::Expectation);
}

bool TestFileParser::Read(const QJsonObject& root, TestPlan& plan)
{
    // A QJsonObject holds one value per key, so a repeated key can no longer be seen in root. The
    // locator works on the text itself and still finds it. This comes first, before any value is
    // taken from an object that has lost one.
    if (m_locator.DuplicateOffset() >= 0)
        return Fail(m_locator.DuplicatePath(), QStringLiteral("key given twice"), true);
    if (!KnownKeys(root, QString(), {"title", "options", "fixture", "limit", "outputLimit", "cases"})) return false;
    const QString top;
    const JsonMembers members{root, top};
    // These start at the built-in limits, may be replaced by the file's top-level ones, and are
    // then copied into each case. With "limit": 5000 at the top, a case without its own gets 5000
    // and one with "limit": 200 gets 200.
    std::uint64_t defaultLimit = DefaultCaseLimit;
    std::uint64_t defaultOutputLimit = DefaultOutputLimit;
    if (!Take(members, "title", plan.Title, &TestFileParser::String)) return false;
    // Options must be read before the cases, because the check of each case's input below depends
    // on InterOPT. The order of the keys in the file does not matter.
    if (members.Has("options") && !Options(members.At("options"), members.PathOf("options"), plan)) return false;
    if (!Take(members, "fixture", plan.Fixture, &TestFileParser::Fixture) ||
        !Take(members, "limit", defaultLimit, &TestFileParser::Limit) ||
        !Take(members, "outputLimit", defaultOutputLimit, &TestFileParser::Limit))
        return false;
    if (!members.Has("cases")) return Fail(top, QStringLiteral("the test file needs \"cases\""));
    const QJsonValue cases = members.At("cases");
    // An empty array is refused too, so a plan read successfully has at least one case.
    if (!cases.isArray() || cases.toArray().isEmpty())
        return Fail(members.PathOf("cases"), QStringLiteral("expected an array of at least one case"));
    const QJsonArray array = cases.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = JsonLocator::Element(members.PathOf("cases"), i);
        TestCase& testCase = plan.Cases.emplace_back();
        // Set before Case runs: Take overwrites them only where the case has its own, so setting
        // them afterwards would undo the case's values.
        testCase.Limit = defaultLimit;
        testCase.OutputLimit = defaultOutputLimit;
        if (!Case(array[i], path, testCase)) return false;
        // The terminal hands a key to the program only through its interrupt.
        if (!testCase.Input.empty() && !plan.Options.InterOPT)
            return Fail(JsonLocator::Member(path, QStringLiteral("input")),
                        QStringLiteral("keys reach the program only by interrupt: set \"interrupts\": true in "
                                       "\"options\""));
        // Compares with the earlier cases only, which covers every pair once and puts the error on
        // the later one: if cases 0 and 2 share a name, case 2 is reported. Names are compared
        // exactly, so "Sum" and "sum" differ.
        for (qsizetype j = 0; j < i; ++j)
            if (plan.Cases[static_cast<std::size_t>(j)].Name == testCase.Name)
                return Fail(JsonLocator::Member(path, QStringLiteral("name")),
                            QStringLiteral("another case has this name"));
    }
    return true;
}

// Hidden cases count as well, as the loop does not look at Hidden. Cases of 2, 1.5 and 0.5 points
// give 4; a plan without cases gives 0.
double MaxPoints(const TestPlan& plan)
{
    double total = 0;
    for (const TestCase& testCase : plan.Cases) total += testCase.Points;
    return total;
}

// Errors come back as text in result.Error, and those found before the parser runs carry a
// FILE:LINE:COLUMN prefix. Check Error before using Plan, which may be partly filled after a
// failure.
TestFileRead ParseTestFile(const QByteArray& text, const QString& fileName)
{
    TestFileRead result;
    // The parser calls an empty file an "illegal value", which sends the author looking for
    // a value that is not there.
    if (text.trimmed().isEmpty()) {
        result.Error = fileName + QStringLiteral(":1:1: the file is empty; expected an object with \"cases\"");
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt reports a byte offset into the text; PositionAt turns it into the line and column
        // that an editor shows.
        const TextPosition at = PositionAt(text, parseError.offset);
        result.Error = fileName + u':' + QString::number(at.Line) + u':' + QString::number(at.Column) +
            QStringLiteral(": ") + parseError.errorString();
        return result;
    }
    // A top-level array is valid JSON and passes the parser, so it has to be refused here.
    if (!document.isObject()) {
        result.Error = fileName + QStringLiteral(":1:1: expected an object with \"cases\"");
        return result;
    }
    // The parser refers to text instead of copying it, which holds here because text outlives this
    // local.
    TestFileParser reader(text, fileName);
    if (!reader.Read(document.object(), result.Plan)) result.Error = reader.Error();
    return result;
}

// Unreadable is set where the system refuses the file: a directory, a failed open or a failed
// read. A file that is too large or has wrong content gets only an Error.
TestFileRead ReadTestFile(const QString& path)
{
    QFile file(path);
    TestFileRead result;
    // Qt opens a directory and only then refuses it in words of its own; say it as the system does.
    if (QFileInfo(path).isDir()) {
        result.Error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EISDIR));
        result.Unreadable = true;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = path + QStringLiteral(": ") + file.errorString();
        result.Unreadable = true;
        return result;
    }
    // The one extra byte tells a file of exactly the maximum size, which is accepted, from a
    // larger one, without loading more than that of a huge file.
    const QByteArray text = file.read(MaxTestFileBytes + 1);
    if (text.size() > MaxTestFileBytes) {
        result.Error = path + QStringLiteral(": larger than 16 MiB, no test file");
        return result;
    }
    // read() returns an empty array after a failure just as for an empty file, and may return only
    // part of the data. Without this check a read error would be reported as an empty file or as
    // broken JSON.
    if (file.error() != QFileDevice::NoError) {
        result.Error = path + QStringLiteral(": ") + file.errorString();
        result.Unreadable = true;
        return result;
    }
    return ParseTestFile(text, path);
}

}  // namespace q5
