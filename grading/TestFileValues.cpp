// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/TestFileParser.h"

#include "grading/MachineRules.h"
#include "numbers/IntegerText.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace q5 {

namespace {

// Turns the JSON values of a test file into the typed fields of a test plan and refuses what does
// not fit. A reader takes a value, its path in the document and a reference to fill, and returns
// false on bad input. Larger readers build on smaller ones and extend the path by a member or
// element as they descend, so an error deep inside is reported at its own place. All errors go
// through Fail, which turns the path into a line and column and keeps the message in m_error.
// After a false return the filled object may hold partial data.
constexpr double SmallestWord = -32768;  // a negative value is stored as its 16-bit pattern
constexpr double LargestWord = 65535;

}  // namespace

// Records the first error, at the key of path or at its value; always false.
bool TestFileParser::Fail(const QString& path, const QString& message, bool atKey)
{
    // A later failure must not overwrite the first message. Returning false even then lets readers
    // write "return Fail(...)" as their own result.
    if (!m_error.isEmpty()) return false;
    const qsizetype offset = atKey ? m_locator.KeyOffset(path) : m_locator.ValueOffset(path);
    const QString where = path.isEmpty() ? QString() : path + QStringLiteral(": ");
    // A negative offset means the locator has no place for this path, so the message carries the
    // file name without line and column.
    if (offset < 0) {
        m_error = m_fileName + QStringLiteral(": ") + where + message;
    } else {
        const TextPosition at = PositionAt(m_text, offset);
        m_error = m_fileName + u':' + QString::number(at.Line) + u':' + QString::number(at.Column) +
            QStringLiteral(": ") + where + message;
    }
    return false;
}

// Fails at the first key of object that is not in known, pointing at the key rather than its
// value. Missing keys are not its concern: callers test for those themselves.
bool TestFileParser::KnownKeys(const QJsonObject& object, const QString& path, std::initializer_list<const char*> known)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* key : known) found = found || it.key() == QLatin1String(key);
        if (!found) return Fail(JsonLocator::Member(path, it.key()), QStringLiteral("unknown key"), true);
    }
    return true;
}

// Fills object only if value is one; the keys inside are still unchecked and left to the caller.
bool TestFileParser::Object(const QJsonValue& value, const QString& path, QJsonObject& object)
{
    if (!value.isObject()) return Fail(path, QStringLiteral("expected an object"));
    object = value.toObject();
    return true;
}

// Takes only true and false: 0, 1 or "true" fail, as nothing is converted.
bool TestFileParser::Bool(const QJsonValue& value, const QString& path, bool& result)
{
    if (!value.isBool()) return Fail(path, QStringLiteral("expected true or false"));
    result = value.toBool();
    return true;
}

bool TestFileParser::String(const QJsonValue& value, const QString& path, QString& result)
{
    if (!value.isString()) return Fail(path, QStringLiteral("expected a string"));
    result = value.toString();
    return true;
}

// An instruction count: a whole JSON number from 1 to MaxCaseLimit.
bool TestFileParser::Limit(const QJsonValue& value, const QString& path, std::uint64_t& result)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || number < 1 || number > double(MaxCaseLimit))
        return Fail(path, QStringLiteral("expected a whole number from 1 to %1").arg(MaxCaseLimit));
    // The cast comes after the range check, since converting a double that does not fit the
    // integer type is undefined.
    result = static_cast<std::uint64_t>(number);
    return true;
}

// Points from 0 to MaxCasePoints in hundredths, so any sum over a test file's cases stays
// exact enough to print with two decimals and never overflows.
bool TestFileParser::Points(const QJsonValue& value, const QString& path, double& result)
{
    // The default -1 puts a value that is not a number outside the range as well.
    const double points = value.toDouble(-1);
    const double hundredths = std::round(points * 100);
    // Multiplying by 100 may leave a tiny binary error, hence the tolerance: 2.35 lands within
    // 1e-6 of 235 and passes, 2.345 is about 0.5 away from a whole number and fails. The negated
    // comparison would also refuse a NaN.
    if (!value.isDouble() || !(points >= 0) || points > MaxCasePoints || std::abs(points * 100 - hundredths) > 1e-6)
        return Fail(path, QStringLiteral("expected points from 0 to %1 with at most two decimals").arg(MaxCasePoints));
    // Dividing the rounded hundredths stores the double nearest to the two-decimal value, so
    // differences within the tolerance vanish.
    result = hundredths / 100;
    return true;
}

// A word: a whole number from -32768 to 65535, as a JSON number or as text the way the
// options dialog reads numbers ("$8000", "0x8000", "%101", "-1").
bool TestFileParser::Word16(const QJsonValue& value, const QString& path, Word& result)
{
    double number = value.toDouble();
    bool ok = value.isDouble() && number == std::floor(number);
    // Text replaces both ok and number from above, as isDouble is false for it. Text that is no
    // integer leaves ok false, and the 0 put in number is then never used.
    if (value.isString()) {
        const auto integer = ReadInteger(value.toString());
        ok = integer.has_value();
        number = integer.value_or(0);
    }
    if (!ok || number < SmallestWord || number > LargestWord)
        return Fail(path,
                    QStringLiteral("expected a word: a whole number from -32768 to 65535, or text such as \"$8000\""));
    // Going through a signed 32-bit integer keeps negative values defined, as a negative double
    // must not be cast straight to an unsigned type. -1 becomes 0xFFFF, and -32768 gives the same
    // word as 32768, 0x8000.
    result = static_cast<Word>(static_cast<std::int32_t>(number));
    return true;
}

// One word, or a non-empty array of words.
bool TestFileParser::Words(const QJsonValue& value, const QString& path, std::vector<Word>& result)
{
    // A single word is appended just like an array of one, so on success result holds at least one
    // word. Memory relies on that.
    if (!value.isArray()) return Word16(value, path, result.emplace_back());
    const QJsonArray array = value.toArray();
    if (array.isEmpty()) return Fail(path, QStringLiteral("expected at least one word"));
    for (qsizetype i = 0; i < array.size(); ++i)
        if (!Word16(array[i], JsonLocator::Element(path, i), result.emplace_back())) return false;
    return true;
}

// Appends the strings of an array in order. Unlike Words, it accepts an empty array, which adds
// nothing, and it does not take a lone string for a list.
bool TestFileParser::Lines(const QJsonValue& value, const QString& path, QStringList& result)
{
    if (!value.isArray()) return Fail(path, QStringLiteral("expected an array of strings"));
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        if (!String(array[i], JsonLocator::Element(path, i), result.emplace_back())) return false;
    return true;
}

// Compiles the pattern only to check it and hands on its text, so a bad expression is reported
// with its place in the file instead of surfacing during a run.
bool TestFileParser::Pattern(const QJsonValue& value, const QString& path, QString& result)
{
    if (!String(value, path, result)) return false;
    const QRegularExpression pattern(result);
    if (pattern.isValid()) return true;
    // The offset in the pattern counts from 0, the message from 1.
    return Fail(path,
                QStringLiteral("the regular expression does not compile: %1 at character %2")
                    .arg(pattern.errorString())
                    .arg(pattern.patternErrorOffset() + 1));
}

// Appends one key code per character. Empty text succeeds and adds nothing, so callers decide what
// no keys mean: Input drops the entry, TimedKeys refuses it.
bool TestFileParser::Keys(const QJsonValue& value, const QString& path, std::vector<std::uint8_t>& result)
{
    QString text;
    if (!String(value, path, text)) return false;
    // Going by code points keeps a character beyond U+FFFF whole; as UTF-16 it would arrive as two
    // surrogates and be reported under the wrong number.
    for (const char32_t character : text.toUcs4()) {
        const std::optional<std::uint8_t> key = TypedKeyCode(character);
        if (!key)
            return Fail(path,
                        QStringLiteral("character U+%1 has no key on the terminal")
                            .arg(QString::number(character, 16).toUpper().rightJustified(4, u'0')));
        // The padding gives at least four digits: code 0xE9 is written as U+00E9.
        result.push_back(*key);
    }
    return true;
}

// {"text": "ab", "after": 100}, or "afterReturn": N, or "afterOutput": "Name? ".
bool TestFileParser::TimedKeys(const QJsonValue& value, const QString& path, TimedInput& result)
{
    QJsonObject object;
    if (!Object(value, path, object) || !KnownKeys(object, path, {"text", "after", "afterReturn", "afterOutput"}))
        return false;
    const JsonMembers members{object, path};
    if (!members.Has("text")) return Fail(path, QStringLiteral("timed input needs \"text\""));
    // Counts the moments given, so that both none and two at once fail. This must come before When
    // is chosen, because the tests there would otherwise let the last one win.
    const int moments = int(members.Has("after")) + int(members.Has("afterReturn")) + int(members.Has("afterOutput"));
    if (moments != 1) return Fail(path, QStringLiteral("expected one of \"after\", \"afterReturn\", \"afterOutput\""));
    if (members.Has("after")) result.When = TimedInput::Moment::After;
    if (members.Has("afterReturn")) result.When = TimedInput::Moment::AfterReturn;
    if (members.Has("afterOutput")) result.When = TimedInput::Moment::AfterOutput;
    // "after" and "afterReturn" share the field Instructions; having exactly one moment keeps them
    // from overwriting each other, and When tells which meaning the number has.
    if (!Take(members, "text", result.Keys, &TestFileParser::Keys) ||
        !Take(members, "after", result.Instructions, &TestFileParser::Limit) ||
        !Take(members, "afterReturn", result.Instructions, &TestFileParser::Limit) ||
        !Take(members, "afterOutput", result.Output, &TestFileParser::String))
        return false;
    if (result.Keys.empty()) return Fail(members.PathOf("text"), QStringLiteral("expected at least one character"));
    if (result.When == TimedInput::Moment::AfterOutput && result.Output.isEmpty())
        return Fail(members.PathOf("afterOutput"), QStringLiteral("expected a text the terminal shows"));
    return true;
}

// A text typed at once, or an array of such texts and timed ones.
bool TestFileParser::Input(const QJsonValue& value, const QString& path, std::vector<TimedInput>& result)
{
    if (!value.isArray()) {
        // The new entry keeps its default moment, AtOnce. Keys fills it in place, so an entry left
        // without keys by "" has to be removed again.
        if (!Keys(value, path, result.emplace_back().Keys)) return false;
        if (result.back().Keys.empty()) result.pop_back();
        return true;
    }
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString element = JsonLocator::Element(path, i);
        // Only the chosen branch runs, so one entry is added per element. Anything but a string
        // goes to TimedKeys, which reports a value that is not an object.
        const bool read = array[i].isString() ? Keys(array[i], element, result.emplace_back().Keys)
                                              : TimedKeys(array[i], element, result.emplace_back());
        if (!read) return false;
        // Only an empty string gets here without keys, as TimedKeys fails on an empty text.
        if (result.back().Keys.empty()) result.pop_back();
    }
    return true;
}

// Reads an object of register names and words into grid rows. With forWriting set, a row that
// cannot be written fails too; without it, any known name passes. A wrong name is reported at the
// key, a wrong word at its value.
bool TestFileParser::Registers(const QJsonValue& value, const QString& path, bool forWriting,
                               std::vector<RegisterValue>& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString member = JsonLocator::Member(path, it.key());
        const auto row = RegisterRowOf(it.key());
        if (!row) return Fail(member, QStringLiteral("no register of that name (R0..R15, PC, IR, EPC, SP)"), true);
        if (forWriting && !RegisterRowWritable(*row))
            return Fail(member, QStringLiteral("only R0..R15 and PC can be set"), true);
        RegisterValue& entry = result.emplace_back();
        entry.Row = *row;
        if (!Word16(it.value(), member, entry.Value)) return false;
    }
    return true;
}

// Reads an object whose keys are addresses, in any notation ReadInteger takes, and whose values
// are one word or an array of them.
bool TestFileParser::Memory(const QJsonValue& value, const QString& path, std::vector<MemoryValues>& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString member = JsonLocator::Member(path, it.key());
        const auto address = ReadInteger(it.key());
        if (!address || *address < 0 || *address > 0xFFFF || *address % 2 != 0)
            return Fail(member, QStringLiteral("expected an even byte address from 0 to $FFFE"), true);
        MemoryValues& entry = result.emplace_back();
        entry.Address = static_cast<Word>(*address);
        if (!Words(it.value(), member, entry.Words)) return false;
        // Tests the address of the last word. Words has made sure there is at least one, so size()
        // - 1 cannot wrap. From $FFFC two words end at $FFFE and pass; a third would lie at
        // 0x10000 and fails.
        if (entry.Address + 2 * (entry.Words.size() - 1) > 0xFFFF)
            return Fail(member, QStringLiteral("the words run past address $FFFE"), true);
    }
    return true;
}

// Maps the name of a run's end to its enumerator, matching case exactly. A value that is no string
// matches none of the names and ends in the same error.
bool TestFileParser::End(const QJsonValue& value, const QString& path, RunEnd& result)
{
    const QString text = value.toString();
    if (text == u"halt")
        result = RunEnd::Halt;
    else if (text == u"limit")
        result = RunEnd::Limit;
    else if (text == u"error")
        result = RunEnd::EmulatorError;
    else if (text == u"output")
        result = RunEnd::OutputLimit;
    else if (text == u"any")
        result = RunEnd::Any;
    else
        return Fail(path, QStringLiteral("expected \"halt\", \"limit\", \"output\", \"error\" or \"any\""));
    return true;
}

// A check's name, alone or as {"check": NAME, "line": N} for the hint of one source line.
bool TestFileParser::Hint(const QJsonValue& value, const QString& path, ExpectedHint& result)
{
    QString name;
    // Follows the name to where it stands, so an unknown check is reported at the "check" member
    // in the long form and at the value itself in the short one.
    QString namePath = path;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (!KnownKeys(object, path, {"check", "line"})) return false;
        const JsonMembers members{object, path};
        if (!members.Has("check")) return Fail(path, QStringLiteral("a hint needs a \"check\""));
        namePath = members.PathOf("check");
        if (members.Has("line")) {
            const double line = members.At("line").toDouble();
            // NoLine itself is excluded, so a given line never equals that marker. Without "line"
            // the optional stays empty.
            if (!members.At("line").isDouble() || line != std::floor(line) || line < 1 || line >= NoLine)
                return Fail(members.PathOf("line"),
                            QStringLiteral("expected a line number from 1 to %1").arg(NoLine - 1));
            result.Line = static_cast<Word>(line);
        }
        if (!String(members.At("check"), namePath, name)) return false;
    } else if (!String(value, path, name)) {
        return false;
    }
    if (const std::optional<CheckKind> kind = CheckKindNamed(name)) {
        result.Kind = *kind;
        return true;
    }
    return Fail(namePath, QStringLiteral("unknown check; known: ") + CheckKindNames().join(QStringLiteral(", ")));
}

// Reads the hints in file order, which matters because they are expected in the order found. An
// empty array is valid and means that no hint is expected.
bool TestFileParser::Hints(const QJsonValue& value, const QString& path, std::vector<ExpectedHint>& result)
{
    if (!value.isArray()) return Fail(path, QStringLiteral("expected an array of hints (check names), [] for none"));
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        if (!Hint(array[i], JsonLocator::Element(path, i), result.emplace_back())) return false;
    return true;
}

}  // namespace q5
