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

class Reader {
public:
    Reader(const QByteArray& text, const QString& fileName)
        : m_text(text), m_fileName(fileName), m_locator(text)
    {
    }

    bool Read(const QJsonObject& root, TestPlan& plan);
    QString Error() const { return m_error; }

private:
    // Records the first error, at the key of path or at its value; always false.
    bool Fail(const QString& path, const QString& message, bool atKey = false)
    {
        if (!m_error.isEmpty()) return false;
        const qsizetype offset = atKey ? m_locator.KeyOffset(path) : m_locator.ValueOffset(path);
        const QString where = path.isEmpty() ? QString() : path + QStringLiteral(": ");
        if (offset < 0) {
            m_error = m_fileName + QStringLiteral(": ") + where + message;
        } else {
            const TextPosition at = PositionAt(m_text, offset);
            m_error = m_fileName + u':' + QString::number(at.Line) + u':' + QString::number(at.Column)
                      + QStringLiteral(": ") + where + message;
        }
        return false;
    }

    bool KnownKeys(const QJsonObject& object, const QString& path, std::initializer_list<const char*> known)
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* key : known) found = found || it.key() == QLatin1String(key);
            if (!found) return Fail(JsonLocator::Member(path, it.key()), QStringLiteral("unknown key"), true);
        }
        return true;
    }

    bool Object(const QJsonValue& value, const QString& path, QJsonObject& object)
    {
        if (!value.isObject()) return Fail(path, QStringLiteral("expected an object"));
        object = value.toObject();
        return true;
    }

    bool Bool(const QJsonValue& value, const QString& path, bool& result)
    {
        if (!value.isBool()) return Fail(path, QStringLiteral("expected true or false"));
        result = value.toBool();
        return true;
    }

    bool String(const QJsonValue& value, const QString& path, QString& result)
    {
        if (!value.isString()) return Fail(path, QStringLiteral("expected a string"));
        result = value.toString();
        return true;
    }

    // A whole JSON number from low to high.
    bool Count(const QJsonValue& value, const QString& path, double low, double high, std::uint64_t& result)
    {
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::floor(number) || number < low || number > high)
            return Fail(path, QStringLiteral("expected a whole number from %1 to %2").arg(low, 0, 'f', 0).arg(high, 0, 'f', 0));
        result = static_cast<std::uint64_t>(number);
        return true;
    }

    // A word: a whole number from -32768 to 65535, as a JSON number or as text the way the
    // options dialog reads numbers ("$8000", "0x8000", "%101", "-1").
    bool Word16(const QJsonValue& value, const QString& path, Word& result)
    {
        double number = value.toDouble();
        bool ok = value.isDouble() && number == std::floor(number);
        if (value.isString()) {
            const auto integer = ReadInteger(value.toString());
            ok = integer.has_value();
            number = integer.value_or(0);
        }
        if (!ok || number < SmallestWord || number > LargestWord)
            return Fail(path, QStringLiteral("expected a word: a whole number from -32768 to 65535, or text such as \"$8000\""));
        result = static_cast<Word>(static_cast<std::int32_t>(number));
        return true;
    }

    bool Words(const QJsonValue& value, const QString& path, std::vector<Word>& words)
    {
        if (!value.isArray()) {
            Word word = 0;
            if (!Word16(value, path, word)) return false;
            words.push_back(word);
            return true;
        }
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) return Fail(path, QStringLiteral("expected at least one word"));
        for (qsizetype i = 0; i < array.size(); ++i) {
            Word word = 0;
            if (!Word16(array[i], JsonLocator::Element(path, i), word)) return false;
            words.push_back(word);
        }
        return true;
    }

    bool Registers(const QJsonValue& value, const QString& path, bool forWriting, std::vector<RegisterValue>& result);
    bool Memory(const QJsonValue& value, const QString& path, std::vector<MemoryValues>& result);
    bool Input(const QJsonValue& value, const QString& path, std::vector<std::uint8_t>& codes);
    bool Options(const QJsonValue& value, const QString& path, TestPlan& plan);
    bool Fixture(const QJsonValue& value, const QString& path, QStringList& lines);
    bool Case(const QJsonValue& value, const QString& path, std::uint64_t defaultLimit, TestCase& testCase);
    bool Expectation(const QJsonValue& value, const QString& path, CaseExpectation& expect);
    bool End(const QJsonValue& value, const QString& path, RunEnd& end);

    const QByteArray& m_text;
    QString m_fileName;
    JsonLocator m_locator;
    QString m_error;
};

bool Reader::Registers(const QJsonValue& value, const QString& path, bool forWriting, std::vector<RegisterValue>& result)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString member = JsonLocator::Member(path, it.key());
        const auto row = RegisterRowOf(it.key());
        if (!row) return Fail(member, QStringLiteral("no register of that name (R0..R15, PC, IR, EPC, SP)"), true);
        if (forWriting && !RegisterRowWritable(*row))
            return Fail(member, QStringLiteral("only R0..R15 and PC can be set"), true);
        RegisterValue entry{*row, 0};
        if (!Word16(it.value(), member, entry.Value)) return false;
        result.push_back(entry);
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
        MemoryValues entry;
        entry.Address = static_cast<Word>(*address);
        if (!Words(it.value(), member, entry.Words)) return false;
        if (entry.Address + 2 * (entry.Words.size() - 1) > 0xFFFF)
            return Fail(member, QStringLiteral("the words run past address $FFFE"), true);
        result.push_back(std::move(entry));
    }
    return true;
}

bool Reader::Input(const QJsonValue& value, const QString& path, std::vector<std::uint8_t>& codes)
{
    QString text;
    if (!String(value, path, text)) return false;
    for (const char32_t character : text.toUcs4()) {
        if (character > LastKeyCode)
            return Fail(path, QStringLiteral("character U+%1 has no key on the terminal")
                                  .arg(QString::number(character, 16).toUpper().rightJustified(4, u'0')));
        codes.push_back(TypedKeyCode(static_cast<std::uint8_t>(character)));
    }
    return true;
}

bool Reader::Options(const QJsonValue& value, const QString& path, TestPlan& plan)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path, {"wordOffset", "trap", "mmu", "interrupts", "isr", "dollar", "breakOnError"}))
        return false;
    OptionSet& options = plan.Options;
    const auto flag = [&](const char* key, bool& target) {
        return !object.contains(QLatin1String(key)) || Bool(object[QLatin1String(key)], JsonLocator::Member(path, QLatin1String(key)), target);
    };
    bool wordOffset = !options.ByteOffset;
    if (!flag("wordOffset", wordOffset) || !flag("trap", options.Trap_opt) || !flag("mmu", options.MMUopt)
        || !flag("interrupts", options.InterOPT) || !flag("dollar", options.dolopt) || !flag("breakOnError", plan.BreakOnError))
        return false;
    options.ByteOffset = !wordOffset;
    if (object.contains(QLatin1String("isr")) && !Word16(object[QLatin1String("isr")], JsonLocator::Member(path, QStringLiteral("isr")), options.IsrAddress))
        return false;
    return true;
}

bool Reader::Fixture(const QJsonValue& value, const QString& path, QStringList& lines)
{
    if (!value.isArray()) return Fail(path, QStringLiteral("expected an array of source lines"));
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString line;
        if (!String(array[i], JsonLocator::Element(path, i), line)) return false;
        if (line.contains(u'\n') || line.contains(u'\r'))
            return Fail(JsonLocator::Element(path, i), QStringLiteral("one source line per string, without line breaks"));
        lines.append(line);
    }
    return true;
}

bool Reader::End(const QJsonValue& value, const QString& path, RunEnd& end)
{
    const QString text = value.toString();
    if (text == u"halt") end = RunEnd::Halt;
    else if (text == u"limit") end = RunEnd::Limit;
    else if (text == u"error") end = RunEnd::EmulatorError;
    else if (text == u"any") end = RunEnd::Any;
    else return Fail(path, QStringLiteral("expected \"halt\", \"limit\", \"error\" or \"any\""));
    return true;
}

bool Reader::Expectation(const QJsonValue& value, const QString& path, CaseExpectation& expect)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path, {"terminal", "terminalMatches", "registers", "memory", "display", "carry", "end",
                                  "messages", "maxInstructions"}))
        return false;
    const auto has = [&](const char* key) { return object.contains(QLatin1String(key)); };
    const auto at = [&](const char* key) { return object[QLatin1String(key)]; };
    const auto member = [&](const char* key) { return JsonLocator::Member(path, QLatin1String(key)); };
    if (has("terminal") && !String(at("terminal"), member("terminal"), expect.Terminal.emplace())) return false;
    if (has("terminalMatches")) {
        if (!String(at("terminalMatches"), member("terminalMatches"), expect.TerminalPattern.emplace())) return false;
        const QRegularExpression pattern(*expect.TerminalPattern);
        if (!pattern.isValid())
            return Fail(member("terminalMatches"), QStringLiteral("the regular expression does not compile: %1 at character %2")
                                                       .arg(pattern.errorString())
                                                       .arg(pattern.patternErrorOffset() + 1));
    }
    if (has("registers") && !Registers(at("registers"), member("registers"), false, expect.Registers)) return false;
    if (has("memory") && !Memory(at("memory"), member("memory"), expect.Memory)) return false;
    if (has("display") && !Word16(at("display"), member("display"), expect.Display.emplace())) return false;
    if (has("carry") && !Bool(at("carry"), member("carry"), expect.Carry.emplace())) return false;
    if (has("end") && !End(at("end"), member("end"), expect.End)) return false;
    if (has("messages")) {
        const QJsonValue messages = at("messages");
        if (!messages.isArray()) return Fail(member("messages"), QStringLiteral("expected an array of strings"));
        QStringList& lines = expect.Messages.emplace();
        const QJsonArray array = messages.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            if (!String(array[i], JsonLocator::Element(member("messages"), i), lines.emplace_back())) return false;
    }
    if (has("maxInstructions")
        && !Count(at("maxInstructions"), member("maxInstructions"), 1, double(MaxCaseLimit), expect.MaxInstructions.emplace()))
        return false;
    return true;
}

bool Reader::Case(const QJsonValue& value, const QString& path, std::uint64_t defaultLimit, TestCase& testCase)
{
    QJsonObject object;
    if (!Object(value, path, object)) return false;
    if (!KnownKeys(object, path, {"name", "points", "hint", "input", "clock", "limit", "registers", "memory", "expect"}))
        return false;
    const auto has = [&](const char* key) { return object.contains(QLatin1String(key)); };
    const auto at = [&](const char* key) { return object[QLatin1String(key)]; };
    const auto member = [&](const char* key) { return JsonLocator::Member(path, QLatin1String(key)); };
    if (!has("name")) return Fail(path, QStringLiteral("a case needs a \"name\""));
    if (!String(at("name"), member("name"), testCase.Name)) return false;
    if (testCase.Name.trimmed().isEmpty()) return Fail(member("name"), QStringLiteral("the name is empty"));
    if (has("points")) {
        const double points = at("points").toDouble(-1);
        if (!at("points").isDouble() || !(points >= 0) || !std::isfinite(points))
            return Fail(member("points"), QStringLiteral("expected a number of points, 0 or more"));
        testCase.Points = points;
    }
    if (has("hint") && !String(at("hint"), member("hint"), testCase.Hint)) return false;
    if (has("input") && !Input(at("input"), member("input"), testCase.Input)) return false;
    if (has("clock") && !Count(at("clock"), member("clock"), 1, double(MaxCaseLimit), testCase.ClockEvery.emplace()))
        return false;
    testCase.Limit = defaultLimit;
    if (has("limit") && !Count(at("limit"), member("limit"), 1, double(MaxCaseLimit), testCase.Limit)) return false;
    if (has("registers") && !Registers(at("registers"), member("registers"), true, testCase.Registers)) return false;
    if (has("memory") && !Memory(at("memory"), member("memory"), testCase.Memory)) return false;
    if (has("expect") && !Expectation(at("expect"), member("expect"), testCase.Expect)) return false;
    return true;
}

bool Reader::Read(const QJsonObject& root, TestPlan& plan)
{
    if (m_locator.DuplicateOffset() >= 0) return Fail(m_locator.DuplicatePath(), QStringLiteral("key given twice"), true);
    if (!KnownKeys(root, QString(), {"title", "options", "fixture", "limit", "cases"})) return false;
    const auto has = [&](const char* key) { return root.contains(QLatin1String(key)); };
    const auto at = [&](const char* key) { return root[QLatin1String(key)]; };
    if (has("title") && !String(at("title"), QStringLiteral("title"), plan.Title)) return false;
    if (has("options") && !Options(at("options"), QStringLiteral("options"), plan)) return false;
    if (has("fixture") && !Fixture(at("fixture"), QStringLiteral("fixture"), plan.Fixture)) return false;
    std::uint64_t defaultLimit = DefaultCaseLimit;
    if (has("limit") && !Count(at("limit"), QStringLiteral("limit"), 1, double(MaxCaseLimit), defaultLimit)) return false;
    if (!has("cases")) return Fail(QString(), QStringLiteral("the test file needs \"cases\""));
    const QJsonValue cases = at("cases");
    if (!cases.isArray() || cases.toArray().isEmpty())
        return Fail(QStringLiteral("cases"), QStringLiteral("expected an array of at least one case"));
    const QJsonArray array = cases.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = JsonLocator::Element(QStringLiteral("cases"), i);
        TestCase& testCase = plan.Cases.emplace_back();
        if (!Case(array[i], path, defaultLimit, testCase)) return false;
        for (qsizetype j = 0; j < i; ++j)
            if (plan.Cases[static_cast<std::size_t>(j)].Name == testCase.Name)
                return Fail(JsonLocator::Member(path, QStringLiteral("name")), QStringLiteral("another case has this name"));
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
        result.Error = fileName + u':' + QString::number(at.Line) + u':' + QString::number(at.Column)
                       + QStringLiteral(": ") + parseError.errorString();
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
