// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Scanner.h"

#include "isa/UpperCase.h"

namespace q5 {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool IsSingleCharacterToken(QChar c) { return c == u',' || c == u'(' || c == u'+' || c == u')' || c == u';'; }

// Characters that end a collected token. The colon ends it without being a token itself.
bool EndsToken(QChar c)
{
    switch (c.unicode()) {
    case u',':
    case u'(':
    case u')':
    case u' ':
    case u':':
    case u';':
    case u'+':
    case u'\t': return true;
    default: return false;
    }
}

// The single-character tokens as static strings: copies of them allocate nothing.
QString SingleCharacterToken(QChar c)
{
    switch (c.unicode()) {
    case u',': return QStringLiteral(",");
    case u'(': return QStringLiteral("(");
    case u'+': return QStringLiteral("+");
    case u')': return QStringLiteral(")");
    default: return QStringLiteral(";");
    }
}

// What Scan found; a constant at each of its returns, so each reader's tests fold away.
enum class TokenShape { None, Separator, Word };

QString UpperCasePrefix(const QString& sourceLine, qsizetype length)
{
    QString upper = sourceLine;
    UpperCaseCodeUnits(upper, length);
    return upper;
}

}  // namespace

QString UpperCaseWholeLine(const QString& sourceLine) { return UpperCasePrefix(sourceLine, sourceLine.size()); }

QString UpperCaseUpToFirstQuote(const QString& sourceLine)
{
    const qsizetype quote = sourceLine.indexOf(u'"');
    return UpperCasePrefix(sourceLine, quote < 0 ? sourceLine.size() : quote + 1);
}

// The walk both readers share; `make` turns the token found into the reader's type. As a
// template it folds into each reader, so NextToken costs what it did before the views.
template <typename Make> auto LineScanner::Scan(const Make& make)
{
    // From locals: through the members, every store would make the compiler read the
    // line's data and size again.
    const QChar* units = m_line.constData();
    const qsizetype length = m_line.size();
    qsizetype position = m_position;
    while (position < length && IsBlank(units[position])) ++position;
    m_position = m_tokenStart = m_tokenEnd = position;
    if (position >= length) return make(units, position, 0, TokenShape::None);

    const qsizetype start = position;
    if (IsSingleCharacterToken(units[position])) {
        m_position = m_tokenEnd = position + 1;
        m_lastNonEmpty = LastToken();
        return make(units, start, 1, TokenShape::Separator);
    }
    for (;;) {
        const QChar appended = units[position++];
        if (position >= length) break;
        if (appended == u'"') continue;  // the next character joins whatever it is
        if (EndsToken(units[position])) break;
    }
    m_position = m_tokenEnd = position;
    m_lastNonEmpty = LastToken();
    return make(units, start, position - start, TokenShape::Word);
}

QString LineScanner::NextToken()
{
    return Scan([](const QChar* units, qsizetype start, qsizetype length, TokenShape shape) -> QString {
        switch (shape) {
        case TokenShape::None: return {};
        case TokenShape::Separator: return SingleCharacterToken(units[start]);
        default: return QString(units + start, length);
        }
    });
}

QStringView LineScanner::NextTokenView()
{
    return Scan([](const QChar* units, qsizetype start, qsizetype length, TokenShape) {
        return QStringView(units + start, length);
    });
}

ColumnSpan LineScanner::FaultToken() const
{
    if (m_tokenEnd > m_tokenStart) return LastToken();
    if (m_lastNonEmpty.Known()) return m_lastNonEmpty;
    return {0, m_line.size()};
}

}  // namespace q5
