// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourceEditorLexer.h"

#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

// Colours the editor's text one line at a time. The table below gives each style its name, colour
// and font flags, and the description, colour and font queries look it up through LookOf. For
// colouring, styleText widens the byte range it is asked for to whole lines and passes each to
// StyleLine. That reads the line from Scintilla, lets m_styler fill m_spans, and turns the spans'
// UTF-16 columns into the UTF-8 byte runs that Scintilla styles.
struct Look {
    TextStyle Style;
    const char* Name;
    QColor Color;
    bool Bold;
    bool Italic;
};

// Dark enough to read on white and on the light line backgrounds. On the red of the chosen
// error line no colour reads as well as black did; these dark ones still do.
const Look Looks[] = {
    {TextStyle::Plain, "Text", QColor(0, 0, 0), false, false},
    {TextStyle::Mnemonic, "Befehl", QColor(0, 0, 176), true, false},
    {TextStyle::Directive, "Direktive", QColor(128, 0, 128), true, false},
    {TextStyle::Register, "Register", QColor(0, 96, 96), false, false},
    {TextStyle::Number, "Zahl", QColor(144, 0, 0), false, false},
    {TextStyle::MalformedNumber, "Falsche Zahl", QColor(208, 0, 0), false, true},
    {TextStyle::Label, "Marke", QColor(96, 48, 0), true, false},
    {TextStyle::LabelReference, "Markenbezug", QColor(96, 48, 0), false, false},
    {TextStyle::String, "Zeichenkette", QColor(160, 0, 96), false, false},
    {TextStyle::Comment, "Kommentar", QColor(0, 120, 0), false, true},
};

const Look* LookOf(int style)
{
    for (const Look& look : Looks)
        if (static_cast<int>(look.Style) == style) return &look;
    return nullptr;
}

// UTF-8 bytes of one UTF-16 code unit; a surrogate pair makes four together.
int Utf8Bytes(QChar unit)
{
    if (unit.unicode() < 0x80) return 1;
    if (unit.unicode() < 0x800 || unit.isSurrogate()) return 2;
    return 3;
}

}  // namespace

SourceEditorLexer::SourceEditorLexer(const QFont& font, QObject* parent) : QsciLexerCustom(parent), m_font(font) {}

const char* SourceEditorLexer::language() const { return "Q5"; }

QString SourceEditorLexer::description(int style) const
{
    const Look* look = LookOf(style);
    // The empty string tells QScintilla that the style number is not in use.
    return look ? QString::fromLatin1(look->Name) : QString();
}

QColor SourceEditorLexer::defaultColor(int style) const
{
    const Look* look = LookOf(style);
    return look ? look->Color : QColor(Qt::black);
}

QFont SourceEditorLexer::defaultFont(int style) const
{
    QFont font = m_font;
    if (const Look* look = LookOf(style)) {
        font.setBold(look->Bold);
        font.setItalic(look->Italic);
    }
    return font;
}

QColor SourceEditorLexer::defaultPaper(int) const { return Qt::white; }

void SourceEditorLexer::styleText(int start, int end)
{
    QsciScintilla* sci = editor();
    if (!sci) return;
    const int first = static_cast<int>(sci->SendScintilla(Sci::SCI_LINEFROMPOSITION, start));
    // The line holding end is styled too, even when end is its first byte.
    const int last = static_cast<int>(sci->SendScintilla(Sci::SCI_LINEFROMPOSITION, end));
    for (int line0 = first; line0 <= last; ++line0) StyleLine(line0);
}

void SourceEditorLexer::StyleLine(int line0)
{
    QsciScintilla* sci = editor();
    const long lineStart = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, line0);
    const long lineEnd = sci->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line0);
    // Takes in the line end characters, which need a style as well; the last line has none and
    // stops at the document's end.
    const long nextLine = line0 + 1 < sci->lines() ? sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, line0 + 1)
                                                   : sci->SendScintilla(Sci::SCI_GETLENGTH);
    QByteArray bytes(static_cast<qsizetype>(lineEnd - lineStart), Qt::Uninitialized);
    // Scintilla adds a NUL after the text; it lands on the terminator that QByteArray keeps beyond
    // its size.
    if (!bytes.isEmpty()) sci->SendScintilla(Sci::SCI_GETTEXTRANGE, lineStart, lineEnd, bytes.data());
    const QString text = QString::fromUtf8(bytes);

    m_spans.clear();
    if (m_styler) m_styler(text, line0 + 1, m_spans);
    startStyling(lineStart);
    long styled = lineStart;  // bytes styled so far
    qsizetype column = 0;
    long byte = lineStart;  // the byte where `column` starts
    auto advanceTo = [&](qsizetype target) {
        // Stops at the end of the text, so a span reaching beyond it is cut there. In "ä MOV"
        // column 2 is byte 3, as ä takes two bytes.
        for (; column < target && column < text.size(); ++column) byte += Utf8Bytes(text[column]);
    };
    for (const StyledSpan& span : m_spans) {
        // advanceTo only moves forward: after a span from 0 to 5, one from 3 to 6 is dropped
        // whole.
        if (span.Start < column || span.End <= span.Start) continue;  // out of order or empty
        advanceTo(span.Start);
        if (byte > styled) setStyling(static_cast<int>(byte - styled), static_cast<int>(TextStyle::Plain));
        styled = byte;
        advanceTo(span.End);
        setStyling(static_cast<int>(byte - styled), static_cast<int>(span.Style));
        styled = byte;
    }
    // Covers the rest and the line end; without a styler or spans this is the whole line.
    if (nextLine > styled) setStyling(static_cast<int>(nextLine - styled), static_cast<int>(TextStyle::Plain));
}
