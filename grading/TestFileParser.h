// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/JsonLocator.h"
#include "grading/TestPlan.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace q5 {

// The parser behind ReadTestFile: the file's objects (TestFileReader.cpp) read through one
// reader per kind of value (TestFileValues.cpp). It keeps the first error with its place.

// The members of one object of the file, by key, with their paths.
struct JsonMembers {
    // Both members are references, so the object and the path must outlive this struct. The
    // readers keep them as locals or parameters next to it.
    const QJsonObject& Object;
    const QString& Path;

    bool Has(const char* key) const { return Object.contains(QLatin1String(key)); }
    // A missing key gives an undefined value, not an error, so callers ask Has first. Looking up a
    // key in the const object never inserts it.
    QJsonValue At(const char* key) const { return Object[QLatin1String(key)]; }
    QString PathOf(const char* key) const { return JsonLocator::Member(Path, QLatin1String(key)); }
};

// Control runs on the bool results: a reader that fails returns false, the && chains above it stop
// there, and Read returns false with the message waiting in Error(). Each value travels with its
// path, which is how an error deep inside a case can still name its place.
class TestFileParser {
public:
    TestFileParser(const QByteArray& text, const QString& fileName)
        : m_text(text), m_fileName(fileName), m_locator(text)
    {
    }

    // After false the plan may be partly filled, since values are stored as they are read; use it
    // only after true.
    bool Read(const QJsonObject& root, TestPlan& plan);
    QString Error() const { return m_error; }

private:
    // Every reader of a value has this shape: it fills result or records an error at path.
    template <typename T>
    using ValueReader = bool (TestFileParser::*)(const QJsonValue& value, const QString& path, T& result);

    // Reads a member when it is there; an optional result is set only then.
    template <typename T> bool Take(const JsonMembers& members, const char* key, T& result, ValueReader<T> read)
    {
        // A missing member counts as success and leaves result as it was, so defaults must be in
        // place before the call. Presence is tested here, so a reader only sees values the file
        // really gives.
        return !members.Has(key) || (this->*read)(members.At(key), members.PathOf(key), result);
    }
    template <typename T>
    bool Take(const JsonMembers& members, const char* key, std::optional<T>& result, ValueReader<T> read)
    {
        // emplace() runs before the reader does, so a failed read leaves the optional set to an
        // incomplete value. That value must not be used once false has come back.
        return !members.Has(key) || (this->*read)(members.At(key), members.PathOf(key), result.emplace());
    }

    // Callers return this result directly as their own, so it has to be false. atKey is true for a
    // key given twice, where the key and not its value is the mistake.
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
    bool Keys(const QJsonValue& value, const QString& path, std::vector<std::uint8_t>& result);
    bool TimedKeys(const QJsonValue& value, const QString& path, TimedInput& result);
    bool Input(const QJsonValue& value, const QString& path, std::vector<TimedInput>& result);
    bool Registers(const QJsonValue& value, const QString& path, bool forWriting, std::vector<RegisterValue>& result);
    // Registers has a fourth parameter and so does not fit ValueReader. These two wrappers fix
    // forWriting, true for a case's start values and false for expected ones, and can be passed to
    // Take.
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
    bool Hint(const QJsonValue& value, const QString& path, ExpectedHint& result);
    bool Hints(const QJsonValue& value, const QString& path, std::vector<ExpectedHint>& result);
    bool Fixture(const QJsonValue& value, const QString& path, QStringList& result);
    // Takes the whole plan because its members end up in three places: the option set,
    // BreakOnError and RandomSeed.
    bool Options(const QJsonValue& value, const QString& path, TestPlan& plan);
    bool Randomize(const QJsonValue& value, const QString& path, std::optional<std::uint32_t>& result);
    bool Expectation(const QJsonValue& value, const QString& path, CaseExpectation& result);
    bool Case(const QJsonValue& value, const QString& path, TestCase& result);

    // Not a copy: the caller's bytes must stay alive as long as the parser.
    const QByteArray& m_text;
    QString m_fileName;
    JsonLocator m_locator;
    QString m_error;
};

}  // namespace q5
