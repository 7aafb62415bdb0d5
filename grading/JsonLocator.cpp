// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/JsonLocator.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace q5 {

// Finds line and column positions in JSON text. The constructor walks the text once by recursive
// descent, Value handing over to Object, Array or String, and all of them advance the shared
// m_pos. On the way the offsets of keys and values are stored by path, so later lookups only read
// the two hashes. The walk does not check syntax and relies on the text having parsed before.
// PositionAt then turns such an offset into a line and column.
TextPosition PositionAt(const QByteArray& utf8, qsizetype offset)
{
    TextPosition position;
    offset = std::min(offset, utf8.size());
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            ++position.Line;
            position.Column = 1;
        } else if ((byte & 0xC0) != 0x80) {  // continuation bytes belong to the character before
            ++position.Column;
        }
    }
    return position;
}

JsonLocator::JsonLocator(const QByteArray& text) : m_text(text)
{
    SkipBlanks();
    Value(QString());
}

QString JsonLocator::Member(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString JsonLocator::Element(const QString& path, qsizetype index)
{
    return path + u'[' + QString::number(index) + u']';
}

void JsonLocator::SkipBlanks()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
        ++m_pos;
    }
}

// Expects m_pos on the value's first character, so callers skip blanks first. The offset is stored
// before descending, since the calls below move m_pos on.
void JsonLocator::Value(const QString& path)
{
    m_values.insert(path, m_pos);
    if (m_pos >= m_text.size()) return;
    const char c = m_text[m_pos];
    if (c == '{') return Object(path);
    if (c == '[') return Array(path);
    if (c == '"') {
        String();
        return;
    }
    // A number or a literal: everything up to the next separator.
    while (m_pos < m_text.size()) {
        const char d = m_text[m_pos];
        if (d == ',' || d == '}' || d == ']' || d == ' ' || d == '\t' || d == '\n' || d == '\r') return;
        ++m_pos;
    }
}

void JsonLocator::Object(const QString& path)
{
    ++m_pos;  // '{'
    QHash<QString, bool> seen;
    for (;;) {
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] == '}') break;
        if (m_text[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        // Taken before String() moves past the key, so that the offset points at its opening
        // quote.
        const qsizetype keyOffset = m_pos;
        const QString member = Member(path, String());
        // Only the first repeated key is reported, but the insert below overwrites the offset each
        // time, so KeyOffset gives the last occurrence.
        if (m_keys.contains(member) && m_duplicateOffset < 0) {
            m_duplicatePath = member;
            m_duplicateOffset = keyOffset;
        }
        m_keys.insert(member, keyOffset);
        SkipBlanks();
        ++m_pos;  // ':'
        SkipBlanks();
        Value(member);
    }
    ++m_pos;
}

void JsonLocator::Array(const QString& path)
{
    ++m_pos;  // '['
    qsizetype index = 0;
    for (;;) {
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] == ']') break;
        if (m_text[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        const QString element = Element(path, index++);
        // An element has no key, so its value's offset stands in for it.
        m_keys.insert(element, m_pos);
        Value(element);
    }
    ++m_pos;
}

// Starts on the opening quote and leaves m_pos behind the closing one.
QString JsonLocator::String()
{
    const qsizetype start = m_pos;
    bool escaped = false;
    for (++m_pos; m_pos < m_text.size() && m_text[m_pos] != '"'; ++m_pos) {
        // The character after a backslash is skipped unseen, so an escaped quote does not end the
        // string.
        if (m_text[m_pos] == '\\') {
            escaped = true;
            ++m_pos;
        }
    }
    ++m_pos;
    const QByteArray token = m_text.mid(start, m_pos - start);
    if (!escaped) return QString::fromUtf8(token.mid(1, token.size() - 2));
    // Escapes are rare in keys: let the JSON parser decode them.
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

}  // namespace q5
