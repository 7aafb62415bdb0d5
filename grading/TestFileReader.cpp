#include "grading/TestFileReader.h"

#include "dialogs/IntegerText.h"
#include "grading/JsonLocator.h"
#include "grading/MachineRules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <initializer_list>

namespace q5 {

namespace {

constexpr double SmallestWord = -32768;  // a negative value is stored as its 16-bit pattern
constexpr double LargestWord = 65535;
constexpr char32_t LastKeyCode = 0xFF;

// The members of one object of the file, by key, with their paths.
struct Members {
    const QJsonObject& Object;
    const QString& Path;

    bool Has(const char* key) const { return Object.contains(QLatin1String(key)); }
    QJsonValue At(const char* key) const { return Object[QLatin1String(key)]; }
    QString PathOf(const char* key) const { return JsonLocator::Member(Path, QLatin1String(key)); }
};

class Reader {
public:
    Reader(const QByteArray& text, const QString& fileName) : m_text(text), m_fileName(fileName), m_locator(text) {}

    bool Read(const QJsonObject& root, TestPlan& plan);
    QString Error() const { return m_error; }

private:
    // Every reader of a value has this shape: it fills result or records an error at path.
    template <typename T> using ValueReader = bool (Reader::*)(const QJsonValue& value, const QString& path, T& result);

    // Reads a member when it is there; an optional result is set only then.
    template <typename T> bool Take(const Members& members, const char* key, T& result, ValueReader<T> read)
    {
        return !members.Has(key) || (this->*read)(members.At(key), members.PathOf(key), result);
    }
    template <typename T>
    bool Take(const Members& members, const char* key, std::optional<T>& result, ValueReader<T> read)
    {
        return !members.Has(key) || (this->*read)(members.At(key), members.PathOf(key), result.emplace());
    }

    bool Fail(const QString& path, const QString& message, bool atKey = false);
    bool KnownKeys(const QJsonObject& object, const QString& path, std::initializer_list<const char*> known);
    bool Object(const QJsonValue& value, const QString& path, QJsonObject& object);

    bool Bool(const QJsonValue& value, const QString& path, bool& result);
    bool String(const QJsonValue& value, const QString& path, QString& result);
    bool Limit(const QJsonValue& value, const QString& path, std::uint64_t& result);
    bool Points(const QJsonValue& value, const QString& path, double& result);
    bool Word16(const QJsonValue& value, const QString& path, Word& result);
    bool Words(const QJsonValue& value, const QString& path, std::vector<Word>& result);
    bool Lines(const QJsonValue& value, const QString& path, QStringList& result);
    bool Pattern(const QJsonValue& value, const QString& path, QString& result);
    bool Input(const QJsonValue& value, const QString& path, std::vector<std::uint8_t>& result);
    bool Registers(const QJsonValue& value, const QString& path, bool forWriting, std::vector<RegisterValue>& result);
    bool StartRegisters(const QJsonValue& value, const QString& path, std::vector<RegisterValue>& result)
    {
        return Registers(value, path, true, result);
    }
    bool CheckedRegisters(const QJsonValue& value, const QString& path, std::vector<RegisterValue>& result)
    {
        return Registers(value, path, false, result);
    }
    bool Memory(const QJsonValue& value, const QString& path, std::vector<MemoryValues>& result);
    bool End(const QJsonValue& value, const QString& path, RunEnd& result);
    bool Fixture(const QJsonValue& value, const QString& path, QStringList& result);
    bool Options(const QJsonValue& value, const QString& path, TestPlan& plan);
    bool Expectation(const QJsonValue& value, const QString& path, CaseExpectation& result);
    bool Case(const QJsonValue& value, const QString& path, TestCase& result);

    const QByteArray& m_text;
    QString m_fileName;
    JsonLocator m_locator;
    QString m_error;
};

// Records the first error, at the key of path or at its value; always false.
bool Reader::Fail(const QString& path, const QString& message, bool atKey)
{
    if (!m_error.isEmpty()) return false;
    const qsizetype offset = atKey ? m_locator.KeyOffset(path) : m_locator.ValueOffset(path);
    const QString where = path.isEmpty() ? QString() : path + QStringLiteral(": ");
    if (offset < 0) {
        m_error = m_fileName + QStringLiteral(": ") + where + message;
    } else {
        const TextPosition at = PositionAt(m_text, offset);
        m_error = m_fileName + u':' + QString::number(at.Line) + u':' + QString::number(at.Column) +
            QStringLiteral(": ") + where + message;
    }
    return false;
}

bool Reader::KnownKeys(const QJsonObject& object, const QString& path, std::initializer_list<const char*> known)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* key : known) found = found || it.key() == QLatin1String(key);
        if (!found) return Fail(JsonLocator::Member(path, it.key()), QStringLiteral("unknown key"), true);
    }
    return true;
}

bool Reader::Object(const QJsonValue& value, const QString& path, QJsonObject& object)
{
    if (!value.isObject()) return Fail(path, QStringLiteral("expected an object"));
    object = value.toObject();
    return true;
}

bool Reader::Bool(const QJsonValue& value, const QString& path, bool& result)
{
    if (!value.isBool()) return Fail(path, QStringLiteral("expected true or false"));
    result = value.toBool();
    return true;
}

bool Reader::String(const QJsonValue& value, const QString& path, QString& result)
{
    if (!value.isString()) return Fail(path, QStringLiteral("expected a string"));
    result = value.toString();
    return true;
}

// An instruction count: a whole JSON number from 1 to MaxCaseLimit.
bool Reader::Limit(const QJsonValue& value, const QString& path, std::uint64_t& result)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || number < 1 || number > double(MaxCaseLimit))
        return Fail(path, QStringLiteral("expected a whole number from 1 to %1").arg(MaxCaseLimit));
    result = static_cast<std::uint64_t>(number);
    return true;
}

bool Reader::Points(const QJsonValue& value, const QString& path, double& result)
{
    const double points = value.toDouble(-1);
    if (!value.isDouble() || !(points >= 0) || !std::isfinite(points))
        return Fail(path, QStringLiteral("expected a number of points, 0 or more"));
    result = points;
    return true;
}

// A word: a whole number from -32768 to 65535, as a JSON number or as text the way the
// options dialog reads numbers ("$8000", "0x8000", "%101", "-1").
bool Reader::Word16(const QJsonValue& value, const QString& path, Word& result)
{
    double number = value.toDouble();
    bool ok = value.isDouble() && number == std::floor(number);
    if (value.isString()) {
        const auto integer = ReadInteger(value.toString());
        ok = integer.has_value();
        number = integer.value_or(0);
    }
    if (!ok || number < SmallestWord || number > LargestWord)
        return Fail(path,
                    QStringLiteral("expected a word: a whole number from -32768 to 65535, or text such as \"$8000\""));
    result = static_cast<Word>(static_cast<std::int32_t>(number));
    return true;
}

// One word, or a non-empty array of words.
bool Reader::Words(const QJsonValue& value, const QString& path, std::vector<Word>& result)
{
    if (!value.isArray()) return Word16(value, path, result.emplace_back());
    const QJsonArray array = value.toArray();
    if (array.isEmpty()) return Fail(path, QStringLiteral("expected at least one word"));
    for (qsizetype i = 0; i < array.size(); ++i)
        if (!Word16(array[i], JsonLocator::Element(path, i), result.emplace_back())) return false;
    return true;
}

bool Reader::Lines(const QJsonValue& value, const QString& path, QStringList& result)
{
    if (!value.isArray()) return Fail(path, QStringLiteral("expected an array of strings"));
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        if (!String(array[i], JsonLocator::Element(path, i), result.emplace_back())) return false;
    return true;
}

bool Reader::Pattern(const QJsonValue& value, const QString& path, QString& result)
{
    if (!String(value, path, result)) return false;
    const QRegularExpression pattern(result);
    if (pattern.isValid()) return true;
    return Fail(path,
                QStringLiteral("the regular expression does not compile: %1 at character %2")
                    .arg(pattern.errorString())
                    .arg(pattern.patternErrorOffset() + 1));
}

bool Reader::Input(const QJsonValue& value, const QString& path, std::vector<std::uint8_t>& result)
{
    QString text;
    if (!String(value, path, text)) return false;
    for (const char32_t character : text.toUcs4()) {
        if (character > LastKeyCode)
            return Fail(path,
                        QStringLiteral("character U+%1 has no key on the terminal")
                            .arg(QString::number(character, 16).toUpper().rightJustified(4, u'0')));
        result.push_back(TypedKeyCode(static_cast<std::uint8_t>(character)));
    }
    return true;
}

bool Reader::Registers(const QJsonValue& value, const QString& path, bool forWriting,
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

bool Reader::Memory(const QJsonValue& value, const QString& path, std::vector<MemoryValues>& result)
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
        if (entry.Address + 2 * (entry.Words.size() - 1) > 0xFFFF)
            return Fail(member, QStringLiteral("the words run past address $FFFE"), true);
    }
    return true;
}

bool Reader::End(const QJsonValue& value, const QString& path, RunEnd& result)
{
    const QString text = value.toString();
    if (text == u"halt")
        result = RunEnd::Halt;
    else if (text == u"limit")
        result = RunEnd::Limit;
    else if (text == u"error")
        result = RunEnd::EmulatorError;
    else if (text == u"any")
        result = RunEnd::Any;
    else
        return Fail(path, QStringLiteral("expected \"halt\", \"limit\", \"error\" or \"any\""));
    return true;
}

bool Reader::Fixture(const QJsonValue& value, const QString& path, QStringList& result)
{
    if (!value.isArray()) return Fail(path, QStringLiteral("expected an array of source lines"));
    if (!Lines(value, path, result)) return false;
    for (qsizetype i = 0; i < result.size(); ++i)
        if (result[i].contains(u'\n') || result[i].contains(u'\r'))
            return Fail(JsonLocator::Element(path, i),
                        QStringLiteral("one source line per string, without line breaks"));
    return true;
}

bool Reader::Options(const QJsonValue& value, const QString& path, TestPlan& plan)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path, {"wordOffset", "trap", "mmu", "interrupts", "isr", "dollar", "breakOnError"}))
        return false;
    const Members members{object, path};
    OptionSet& options = plan.Options;
    bool wordOffset = !options.ByteOffset;
    const bool read = Take(members, "wordOffset", wordOffset, &Reader::Bool) &&
        Take(members, "trap", options.Trap_opt, &Reader::Bool) && Take(members, "mmu", options.MMUopt, &Reader::Bool) &&
        Take(members, "interrupts", options.InterOPT, &Reader::Bool) &&
        Take(members, "dollar", options.dolopt, &Reader::Bool) &&
        Take(members, "breakOnError", plan.BreakOnError, &Reader::Bool) &&
        Take(members, "isr", options.IsrAddress, &Reader::Word16);
    options.ByteOffset = !wordOffset;
    return read;
}

bool Reader::Expectation(const QJsonValue& value, const QString& path, CaseExpectation& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path,
                   {"terminal", "terminalMatches", "registers", "memory", "display", "carry", "end", "messages",
                    "maxInstructions"}))
        return false;
    const Members members{object, path};
    return Take(members, "terminal", result.Terminal, &Reader::String) &&
        Take(members, "terminalMatches", result.TerminalPattern, &Reader::Pattern) &&
        Take(members, "registers", result.Registers, &Reader::CheckedRegisters) &&
        Take(members, "memory", result.Memory, &Reader::Memory) &&
        Take(members, "display", result.Display, &Reader::Word16) &&
        Take(members, "carry", result.Carry, &Reader::Bool) && Take(members, "end", result.End, &Reader::End) &&
        Take(members, "messages", result.Messages, &Reader::Lines) &&
        Take(members, "maxInstructions", result.MaxInstructions, &Reader::Limit);
}

bool Reader::Case(const QJsonValue& value, const QString& path, TestCase& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path,
                   {"name", "points", "hint", "input", "clock", "limit", "registers", "memory", "expect"}))
        return false;
    const Members members{object, path};
    if (!members.Has("name")) return Fail(path, QStringLiteral("a case needs a \"name\""));
    if (!Take(members, "name", result.Name, &Reader::String)) return false;
    if (result.Name.trimmed().isEmpty()) return Fail(members.PathOf("name"), QStringLiteral("the name is empty"));
    return Take(members, "points", result.Points, &Reader::Points) &&
        Take(members, "hint", result.Hint, &Reader::String) && Take(members, "input", result.Input, &Reader::Input) &&
        Take(members, "clock", result.ClockEvery, &Reader::Limit) &&
        Take(members, "limit", result.Limit, &Reader::Limit) &&
        Take(members, "registers", result.Registers, &Reader::StartRegisters) &&
        Take(members, "memory", result.Memory, &Reader::Memory) &&
        Take(members, "expect", result.Expect, &Reader::Expectation);
}

bool Reader::Read(const QJsonObject& root, TestPlan& plan)
{
    if (m_locator.DuplicateOffset() >= 0)
        return Fail(m_locator.DuplicatePath(), QStringLiteral("key given twice"), true);
    if (!KnownKeys(root, QString(), {"title", "options", "fixture", "limit", "cases"})) return false;
    const QString top;
    const Members members{root, top};
    std::uint64_t defaultLimit = DefaultCaseLimit;
    if (!Take(members, "title", plan.Title, &Reader::String)) return false;
    if (members.Has("options") && !Options(members.At("options"), members.PathOf("options"), plan)) return false;
    if (!Take(members, "fixture", plan.Fixture, &Reader::Fixture) ||
        !Take(members, "limit", defaultLimit, &Reader::Limit))
        return false;
    if (!members.Has("cases")) return Fail(top, QStringLiteral("the test file needs \"cases\""));
    const QJsonValue cases = members.At("cases");
    if (!cases.isArray() || cases.toArray().isEmpty())
        return Fail(members.PathOf("cases"), QStringLiteral("expected an array of at least one case"));
    const QJsonArray array = cases.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = JsonLocator::Element(members.PathOf("cases"), i);
        TestCase& testCase = plan.Cases.emplace_back();
        testCase.Limit = defaultLimit;
        if (!Case(array[i], path, testCase)) return false;
        for (qsizetype j = 0; j < i; ++j)
            if (plan.Cases[static_cast<std::size_t>(j)].Name == testCase.Name)
                return Fail(JsonLocator::Member(path, QStringLiteral("name")),
                            QStringLiteral("another case has this name"));
    }
    return true;
}

}  // namespace

double MaxPoints(const TestPlan& plan)
{
    double total = 0;
    for (const TestCase& testCase : plan.Cases) total += testCase.Points;
    return total;
}

TestFileRead ParseTestFile(const QByteArray& text, const QString& fileName)
{
    TestFileRead result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const TextPosition at = PositionAt(text, parseError.offset);
        result.Error = fileName + u':' + QString::number(at.Line) + u':' + QString::number(at.Column) +
            QStringLiteral(": ") + parseError.errorString();
        return result;
    }
    if (!document.isObject()) {
        result.Error = fileName + QStringLiteral(":1:1: expected an object with \"cases\"");
        return result;
    }
    Reader reader(text, fileName);
    if (!reader.Read(document.object(), result.Plan)) result.Error = reader.Error();
    return result;
}

TestFileRead ReadTestFile(const QString& path)
{
    QFile file(path);
    TestFileRead result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    const QByteArray text = file.read(MaxTestFileBytes + 1);
    if (text.size() > MaxTestFileBytes) {
        result.Error = path + QStringLiteral(": larger than 16 MiB, no test file");
        return result;
    }
    if (file.error() != QFileDevice::NoError) {
        result.Error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    return ParseTestFile(text, path);
}

}  // namespace q5
