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

QString LineScanner::NextToken()
{
    // From locals: through the members, every store would make the compiler read the
    // line's data and size again.
    const QChar* units = m_line.constData();
    const qsizetype length = m_line.size();
    qsizetype position = m_position;
    while (position < length && IsBlank(units[position])) ++position;
    m_position = m_tokenStart = m_tokenEnd = position;
    if (position >= length) return {};

    const qsizetype start = position;
    if (IsSingleCharacterToken(units[position])) {
        m_position = m_tokenEnd = position + 1;
        m_lastNonEmpty = LastToken();
        return SingleCharacterToken(units[start]);
    }
    for (;;) {
        const QChar appended = units[position++];
        if (position >= length) break;
        if (appended == u'"') continue;  // the next character joins whatever it is
        if (EndsToken(units[position])) break;
    }
    m_position = m_tokenEnd = position;
    m_lastNonEmpty = LastToken();
    return QString(units + start, position - start);
}

ColumnSpan LineScanner::FaultToken() const
{
    if (m_tokenEnd > m_tokenStart) return LastToken();
    if (m_lastNonEmpty.Known()) return m_lastNonEmpty;
    return {0, m_line.size()};
}

}  // namespace q5
