#include "assembler/Scanner.h"

#include "isa/UpperCase.h"

namespace q5 {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool IsSingleCharacterToken(QChar c) { return c == u',' || c == u'(' || c == u'+' || c == u')' || c == u';'; }

// Characters that end a collected token. The colon ends it without being a token itself.
bool EndsToken(QChar c)
{
    return c == u',' || c == u'(' || c == u')' || c == u' ' || c == u':' || c == u';' || c == u'+' || c == u'\t';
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
    const qsizetype length = m_line.size();
    while (m_position < length && IsBlank(m_line[m_position])) ++m_position;
    m_tokenStart = m_tokenEnd = m_position;
    if (m_position >= length) return {};

    const qsizetype start = m_position;
    if (IsSingleCharacterToken(m_line[m_position])) {
        m_tokenEnd = ++m_position;
        m_lastNonEmpty = LastToken();
        return m_line.mid(start, 1);
    }
    for (;;) {
        const QChar appended = m_line[m_position++];
        if (m_position >= length) break;
        if (appended == u'"') continue;  // the next character joins whatever it is
        if (EndsToken(m_line[m_position])) break;
    }
    m_tokenEnd = m_position;
    m_lastNonEmpty = LastToken();
    return m_line.mid(start, m_position - start);
}

ColumnSpan LineScanner::FaultToken() const
{
    if (m_tokenEnd > m_tokenStart) return LastToken();
    if (m_lastNonEmpty.Known()) return m_lastNonEmpty;
    return {0, m_line.size()};
}

}  // namespace q5
