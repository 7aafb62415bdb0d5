// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/ErrorList.h"

#include <QString>

namespace q5 {

// The line copies the scanner reads. Letters become upper case one UTF-16 code unit at a
// time. Pass 1 converts the whole line; pass 2 stops after the first double quote, so the
// strings of .ASCII and .ASSHO keep the case they were written in.
QString UpperCaseWholeLine(const QString& sourceLine);
QString UpperCaseUpToFirstQuote(const QString& sourceLine);

// Reads tokens from a scan line, advancing a position through it.
class LineScanner {
public:
    explicit LineScanner(QString scanLine) : m_line(std::move(scanLine)) {}

    // The next token, possibly empty: one of , ( + ) ; alone, or a run of characters up to
    // a separator. A character after a double quote always joins the token.
    QString NextToken();
    // The same token as a view into the scan line, valid while the scanner lives: for a
    // reader that only looks at the tokens and allocates none.
    QStringView NextTokenView();

    // The label test: the character right after the token just read is a colon.
    bool AtColon() const { return m_position < m_line.size() && m_line[m_position] == u':'; }
    void SkipColon() { ++m_position; }

    // Where the token just read lies; an empty token at the end of the line is empty there.
    ColumnSpan LastToken() const { return {m_tokenStart, m_tokenEnd}; }
    // The token at fault for an error found after reading a token: that token, or when it
    // was empty (the operand is missing) the last one that was not, else the whole line.
    ColumnSpan FaultToken() const;

    const QString& Line() const { return m_line; }
    qsizetype Position() const { return m_position; }  // 0-based; size() means the end
    void SetPosition(qsizetype position) { m_position = position; }

private:
    // Moves past the next token, records where it lies, hands it to `make`.
    template <typename Make> auto Scan(const Make& make);

    QString m_line;
    qsizetype m_position = 0;
    qsizetype m_tokenStart = 0;
    qsizetype m_tokenEnd = 0;
    ColumnSpan m_lastNonEmpty;
};

// A comment check passes when the rest of the operand field is empty or a comment.
inline bool IsEndOfStatement(const QString& token) { return token.isEmpty() || token == u";"; }

}  // namespace q5
