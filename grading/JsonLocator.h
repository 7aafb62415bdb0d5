// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace q5 {

// A line and column of a text, both 1-based; the column counts characters, not bytes.
struct TextPosition {
    int Line = 1;
    int Column = 1;
};

// The position of a byte offset in UTF-8 text, as an editor shows it.
TextPosition PositionAt(const QByteArray& utf8, qsizetype offset);

// Where each member and element of a JSON text stands, by its path: "cases[2].expect.R1".
// QJsonDocument keeps no positions, so the text is walked once more after it parsed. The
// walk also finds a key given twice in one object, which QJsonDocument silently merges.
class JsonLocator {
public:
    explicit JsonLocator(const QByteArray& text);  // text that QJsonDocument accepted

    // The offset of the key (of an array element: its value), or -1 when unknown.
    qsizetype KeyOffset(const QString& path) const { return m_keys.value(path, -1); }
    // The offset of the value, or -1 when unknown.
    qsizetype ValueOffset(const QString& path) const { return m_values.value(path, -1); }

    // The first key given twice: its path and offset (the second occurrence), or -1.
    QString DuplicatePath() const { return m_duplicatePath; }
    qsizetype DuplicateOffset() const { return m_duplicateOffset; }

    static QString Member(const QString& path, const QString& key);
    static QString Element(const QString& path, qsizetype index);

private:
    void Value(const QString& path);
    void Object(const QString& path);
    void Array(const QString& path);
    QString String();
    void SkipBlanks();

    const QByteArray& m_text;
    qsizetype m_pos = 0;
    QHash<QString, qsizetype> m_keys;
    QHash<QString, qsizetype> m_values;
    QString m_duplicatePath;
    qsizetype m_duplicateOffset = -1;
};

}  // namespace q5
