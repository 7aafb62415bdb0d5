// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourceEditor.h"
#include "app/SourceEditorLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QToolTip>

#include <algorithm>

// What the editor shows of the language: colours, squiggles under errors, tips when the
// mouse rests, completion and jumps to a definition. The rules come from outside; this
// file only maps 1-based lines and UTF-16 columns to Scintilla's byte positions.

namespace {

using Sci = QsciScintillaBase;

constexpr int SquiggleIndicator = 8;  // 0..7 belong to lexers
constexpr int WarningIndicator = 9;
const QColor SquiggleColor(224, 0, 0);
const QColor WarningColor(230, 140, 0);  // orange: a likely mistake, not an error
// How long the mouse must rest before SCN_DWELLSTART fires and ShowTip runs.
constexpr int DwellMilliseconds = 500;
// CharAdded compares with ==, so only the second character of a word opens the list. A user who
// closes it there is not asked again at the third.
constexpr int CompletionAfterCharacters = 2;  // a word this long opens the list by itself
constexpr int CompletionRows = 10;

// Decides where the word before the caret begins. OpenCompletions and CharAdded must share it, or
// the length that triggers the list and the prefix that filters it would be measured on different
// words.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'.'; }

// A hint is a long sentence; on one line its tip ran across most of the screen, far past
// the editor. Breaks at spaces only, so a line without one stays whole.
constexpr qsizetype TipColumns = 90;

// Wraps each line of the tip by itself, turning spaces into line breaks in place, so no text is
// added or lost. With spaces at 85 and 170 in a line of 200, the search back from 90 finds 85, the
// next part starts at 86, the search back from 176 finds 170, and the last 29 characters fit.
QString WrappedTip(const QString& tip)
{
    QStringList lines = tip.split(u'\n');
    for (QString& line : lines) {
        qsizetype start = 0;
        while (line.size() - start > TipColumns) {
            const qsizetype space = line.lastIndexOf(u' ', start + TipColumns);
            // The search can run back past start into a part already broken off, or give -1.
            // Either way this part begins with a word too long to break, and the rest of the line
            // stays as it is; without the check the loop would not advance.
            if (space <= start) break;
            line[space] = u'\n';
            start = space + 1;
        }
    }
    return lines.join(u'\n');
}

}  // namespace

void SourceEditor::SetUpLanguage()
{
    // Colours and squiggles change with every keystroke; nobody listens for that, and each
    // change would be one more signal through the whole visible text.
    const long events = m_scintilla->SendScintilla(Sci::SCI_GETMODEVENTMASK);
    // Only these two bits are cleared; notifications about inserted and deleted text keep their
    // setting.
    m_scintilla->SendScintilla(Sci::SCI_SETMODEVENTMASK,
                               events & ~(Sci::SC_MOD_CHANGESTYLE | Sci::SC_MOD_CHANGEINDICATOR));
    for (const auto& [indicator, colour] :
         {std::pair{SquiggleIndicator, SquiggleColor}, {WarningIndicator, WarningColor}}) {
        m_scintilla->SendScintilla(Sci::SCI_INDICSETSTYLE, indicator, Sci::INDIC_SQUIGGLEPIXMAP);
        m_scintilla->SendScintilla(Sci::SCI_INDICSETFORE, indicator, colour);
        // Drawn under the text, so a squiggle does not cover the characters.
        m_scintilla->SendScintilla(Sci::SCI_INDICSETUNDER, indicator, 1L);
    }

    m_scintilla->SendScintilla(Sci::SCI_SETMOUSEDWELLTIME, DwellMilliseconds);
    connect(m_scintilla, &QsciScintillaBase::SCN_DWELLSTART, this, &SourceEditor::ShowTip);
    connect(m_scintilla, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });

    m_scintilla->SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1L);
    // Scintilla sorts the entries by its own comparison, so its lookup while typing does not
    // depend on the order in which Qt sorted m_completions.
    m_scintilla->SendScintilla(Sci::SCI_AUTOCSETORDER, Sci::SC_ORDER_PERFORMSORT);
    m_scintilla->SendScintilla(Sci::SCI_AUTOCSETAUTOHIDE, 1L);
    m_scintilla->SendScintilla(Sci::SCI_AUTOCSETMAXHEIGHT, CompletionRows);
    connect(m_scintilla, &QsciScintillaBase::SCN_CHARADDED, this, &SourceEditor::CharAdded);

    auto* complete = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), m_scintilla);
    // With this context the key works only while the editor widget itself has the focus; F12 below
    // is limited in the same way.
    complete->setContext(Qt::WidgetShortcut);
    connect(complete, &QShortcut::activated, this, &SourceEditor::ShowCompletions);
    auto* definition = new QShortcut(QKeySequence(Qt::Key_F12), m_scintilla);
    definition->setContext(Qt::WidgetShortcut);
    // The rule wants a 0-based column in UTF-16 units, so it comes from the byte position.
    // CaretColumn() is 1-based and would be one too far.
    connect(definition, &QShortcut::activated, this,
            [this] { GoToDefinition(CaretLine(), ColumnOf(m_scintilla->SendScintilla(Sci::SCI_GETCURRENTPOS))); });
}

void SourceEditor::SetLineStyler(LineStyler styler)
{
    // m_lexer starts as null, so it has to be created before a styler is set.
    m_lexer->SetStyler(std::move(styler));
    // From 0 to -1 means the whole document: text already coloured by the previous styler would
    // otherwise keep its old colours.
    m_scintilla->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
}

TextStyle SourceEditor::StyleAt(int line, qsizetype column) const
{
    // What painting would show: the lexer is asked only from where Scintilla's styling
    // ends, as before a paint. SCI_COLOURISE would restyle everything and hide a stale line.
    const long position = PositionOf(line - 1, column);
    const long endStyled = m_scintilla->SendScintilla(Sci::SCI_GETENDSTYLED);
    // Styling can have stopped in the middle of a line, while the styler works on whole lines, so
    // it resumes at the start of that line. The end is position + 1 so that the byte asked for is
    // styled too.
    if (endStyled <= position) {
        const long fromLine = m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, endStyled);
        m_lexer->styleText(static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, fromLine)),
                           static_cast<int>(position + 1));
    }
    return static_cast<TextStyle>(m_scintilla->SendScintilla(Sci::SCI_GETSTYLEAT, position));
}

void SourceEditor::SetSquiggles(const std::vector<Squiggle>& squiggles)
{
    // The list is kept because the indicators carry only a number; TipAt needs the entry behind it
    // for the text.
    m_squiggles = squiggles;
    // Filling only adds, so both indicators are wiped over the whole text first, or squiggles of
    // the previous list would remain.
    for (const int indicator : {SquiggleIndicator, WarningIndicator}) {
        m_scintilla->SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
        m_scintilla->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L, m_scintilla->SendScintilla(Sci::SCI_GETLENGTH));
    }
    for (std::size_t k = 0; k < m_squiggles.size(); ++k) {
        const Squiggle& squiggle = m_squiggles[k];
        m_scintilla->SendScintilla(Sci::SCI_SETINDICATORCURRENT,
                                   squiggle.Warning ? WarningIndicator : SquiggleIndicator);
        // A skipped entry stays in m_squiggles, which keeps value k + 1 pointing at entry k for
        // all others.
        if (squiggle.Line < 1 || squiggle.Line > LineCount()) continue;
        long from = PositionOf(squiggle.Line - 1, squiggle.Start);
        long to = PositionOf(squiggle.Line - 1, squiggle.End);
        // An error with nothing under it, a missing operand at the line's end say, still
        // needs a place to show: the character before it.
        if (to <= from) {
            // For a line of ASCII at bytes 100 to 103, an empty range at 103 gives to = min(104,
            // 103) = 103 and from = 102, the last character. An empty range at 101 gives to = 102
            // and from = 101, the character right there. An empty line has no character to mark
            // and shows nothing.
            const long lineStart = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, squiggle.Line - 1);
            const long lineEnd = m_scintilla->SendScintilla(Sci::SCI_GETLINEENDPOSITION, squiggle.Line - 1);
            if (lineEnd == lineStart) continue;
            to = std::min(from + 1, lineEnd);
            from = m_scintilla->SendScintilla(Sci::SCI_POSITIONBEFORE, to);
        }
        // Counted from 1, because 0 is what Scintilla reports where there is no indicator. Where
        // two squiggles of one kind overlap, the later value replaces the earlier.
        m_scintilla->SendScintilla(Sci::SCI_SETINDICATORVALUE, static_cast<long>(k + 1));
        m_scintilla->SendScintilla(Sci::SCI_INDICATORFILLRANGE, from, to - from);
    }
}

std::vector<TextPlace> SourceEditor::Squiggles() const { return IndicatorPlaces(SquiggleIndicator); }

std::vector<TextPlace> SourceEditor::WarningSquiggles() const { return IndicatorPlaces(WarningIndicator); }

// Walks the text from run to run, a run being a stretch with one indicator value, gaps with value
// 0 included. Neighbouring squiggles have different values and so come out apart, but several
// entries on exactly the same range give one place.
std::vector<TextPlace> SourceEditor::IndicatorPlaces(int indicator) const
{
    std::vector<TextPlace> places;
    const long length = m_scintilla->SendScintilla(Sci::SCI_GETLENGTH);
    long position = 0;
    while (position < length) {
        const long end = m_scintilla->SendScintilla(Sci::SCI_INDICATOREND, indicator, position);
        if (m_scintilla->SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, position) != 0) {
            const int line0 = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
            places.push_back({line0 + 1, ColumnOf(position), ColumnOf(end)});
        }
        // A run that does not advance would keep the loop here for ever.
        if (end <= position) break;
        position = end;
    }
    return places;
}

void SourceEditor::SetTipRule(TipRule rule) { m_tipRule = std::move(rule); }

// Joins the texts of the errors at this place, then those of the warnings, then the tip rule's
// answer, with a blank line between them. An empty result means there is nothing to show.
QString SourceEditor::TipAt(int line, qsizetype column) const
{
    if (line < 1 || line > LineCount()) return {};
    QStringList parts;
    const long position = PositionOf(line - 1, column);
    // Squiggles on the same text share their place: show every error there.
    for (const int indicator : {SquiggleIndicator, WarningIndicator}) {
        // The indicator moves with the text while Line, Start and End in m_squiggles stay as set.
        // The value therefore finds the entry even after edits, and the entries sharing its place
        // are found by comparing the stored numbers with each other, not with the line and column
        // asked for.
        const long value = m_scintilla->SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, position);
        if (value <= 0 || value > static_cast<long>(m_squiggles.size())) continue;
        const Squiggle& shown = m_squiggles[value - 1];
        for (const Squiggle& squiggle : m_squiggles)
            if (squiggle.Warning == shown.Warning && squiggle.Line == shown.Line && squiggle.Start == shown.Start &&
                squiggle.End == shown.End)
                parts << squiggle.Text;
    }
    if (m_tipRule)
        if (const QString text = m_tipRule(line, column); !text.isEmpty()) parts << text;
    return parts.join(QStringLiteral("\n\n"));
}

void SourceEditor::ShowTip(int position, int x, int y)
{
    // Scintilla passes -1 when the mouse rests away from any text.
    if (position < 0) return;
    const int line0 = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
    const QString tip = TipAt(line0 + 1, ColumnOf(position));
    if (tip.isEmpty()) return;
    QToolTip::showText(m_scintilla->viewport()->mapToGlobal(QPoint(x, y)), WrappedTip(tip), m_scintilla->viewport());
}

void SourceEditor::SetCompletionRule(CompletionRule rule) { m_completionRule = std::move(rule); }

// Passing true counts as asking for the list, which lets Enter and Tab take an entry without a
// move in the list; see CompletionChosen.
void SourceEditor::ShowCompletions() { OpenCompletions(true); }

// Finds the word that ends at the caret, keeps the rule's entries that begin with it in any case
// of letters, and opens the list on them. A read-only text gets no list, since an entry could not
// be inserted.
void SourceEditor::OpenCompletions(bool requested)
{
    if (!m_completionRule || ReadOnly()) return;
    const long caret = m_scintilla->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const int line0 = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret));
    const qsizetype column = ColumnOf(caret);
    const QString text = m_scintilla->text(line0).left(column);
    qsizetype wordStart = column;
    while (wordStart > 0 && IsWordCharacter(text[wordStart - 1])) --wordStart;
    // Scintilla only moves its selection while the user types on; the list holds what
    // fits the word so far.
    const QString typed = text.mid(wordStart);
    m_completions.clear();
    for (const QString& item : m_completionRule(line0 + 1, column))
        if (item.startsWith(typed, Qt::CaseInsensitive)) m_completions << item;
    m_completions.removeDuplicates();
    m_completions.sort(Qt::CaseInsensitive);
    // A word that is already the one thing it could become needs no list.
    if (m_completions.isEmpty() ||
        (m_completions.size() == 1 && m_completions.front().compare(typed, Qt::CaseInsensitive) == 0))
        return;
    // The entries travel as one string separated by spaces, so no entry may contain a space.
    const QByteArray list = m_completions.join(QLatin1Char(' ')).toUtf8();
    // These three describe the list about to open and are what CompletionChosen decides by; a move
    // made in an earlier list must not count for this one.
    m_completionWordStart = PositionOf(line0, wordStart);
    m_completionRequested = requested;
    m_completionMoved = false;
    // Scintilla wants the length of the typed part in bytes, hence the difference of two positions
    // and not typed.size().
    m_scintilla->SendScintilla(Sci::SCI_AUTOCSHOW, static_cast<unsigned long>(caret - m_completionWordStart),
                               list.constData());
}

QStringList SourceEditor::CompletionsShown() const
{
    // These are the entries as the list was opened; typing on does not shorten them.
    return m_scintilla->SendScintilla(Sci::SCI_AUTOCACTIVE) ? m_completions : QStringList();
}

// Runs after the character is in the text, so the caret already stands behind it. An open list is
// only ever closed here, never rebuilt.
void SourceEditor::CharAdded(int character)
{
    const long caret = m_scintilla->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const int line0 = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret));
    const QString text = m_scintilla->text(line0).left(ColumnOf(caret));
    qsizetype wordStart = text.size();
    while (wordStart > 0 && IsWordCharacter(text[wordStart - 1])) --wordStart;
    const QString typed = text.mid(wordStart);
    if (m_scintilla->SendScintilla(Sci::SCI_AUTOCACTIVE)) {
        // Typed out to the only entry that still fits: the list has nothing left to offer.
        const auto fits = std::count_if(m_completions.cbegin(), m_completions.cend(), [&](const QString& item) {
            return item.startsWith(typed, Qt::CaseInsensitive);
        });
        // With "mov" and "movzx" in the list, typing "mov" leaves two that fit and the list stays;
        // "movzx" leaves one, equal to what was typed, and it closes.
        if (fits == 1 && m_completions.contains(typed, Qt::CaseInsensitive))
            m_scintilla->SendScintilla(Sci::SCI_AUTOCCANCEL);
        return;
    }
    if (IsWordCharacter(QChar(character)) && typed.size() == CompletionAfterCharacters) OpenCompletions(false);
}

// Has to run before Scintilla handles the key, because with the list still open Scintilla would
// take Enter or Tab as accepting the entry.
void SourceEditor::CompletionKeyPressed(const QKeyEvent& key)
{
    if (!m_scintilla->SendScintilla(Sci::SCI_AUTOCACTIVE)) return;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: m_completionMoved = true; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Closed first, the list leaves the key to the editor: a line break or a tab.
        if (!CompletionChosen()) m_scintilla->SendScintilla(Sci::SCI_AUTOCCANCEL);
        break;
    default: break;
    }
}

// A move in the list always counts as a choice, and a list that opened by itself without one never
// does. A requested list counts if its current entry differs from the typed word by more than
// case: "movzx" after "mov" does, "MOV" does not.
bool SourceEditor::CompletionChosen() const
{
    if (m_completionMoved) return true;
    if (!m_completionRequested) return false;
    const long caret = m_scintilla->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // The caret can have moved in front of the word's start, which would make the length negative;
    // it then counts as nothing typed.
    QByteArray typed(static_cast<qsizetype>(std::max(0L, caret - m_completionWordStart)), Qt::Uninitialized);
    if (!typed.isEmpty()) m_scintilla->SendScintilla(Sci::SCI_GETTEXTRANGE, m_completionWordStart, caret, typed.data());
    // Asked twice: without a buffer the call gives the length, then it fills one with a byte more
    // for the closing zero, which truncate removes. "movzx" gives 5, a buffer of 6 and an entry of
    // 5 again.
    const auto length = m_scintilla->SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void*>(nullptr));
    QByteArray entry(static_cast<qsizetype>(length) + 1, '\0');
    m_scintilla->SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<void*>(entry.data()));
    entry.truncate(static_cast<qsizetype>(length));
    return QString::fromUtf8(entry).compare(QString::fromUtf8(typed), Qt::CaseInsensitive) != 0;
}

void SourceEditor::SetDefinitionRule(DefinitionRule rule) { m_definitionRule = std::move(rule); }

// Returns false, with caret and view untouched, when there is no rule, no answer, or a line
// outside the text.
bool SourceEditor::GoToDefinition(int line, qsizetype column)
{
    if (!m_definitionRule) return false;
    const std::optional<TextPlace> place = m_definitionRule(line, column);
    if (!place || place->Line < 1 || place->Line > LineCount()) return false;
    // Takes a 0-based line and unfolds it if it is hidden.
    m_scintilla->ensureLineVisible(place->Line - 1);
    // The first position is the anchor and the second the caret, so the name ends up selected with
    // the caret behind it.
    m_scintilla->SendScintilla(Sci::SCI_SETSEL, PositionOf(place->Line - 1, place->Start),
                               PositionOf(place->Line - 1, place->End));
    return true;
}

// Adds half the width of a "0" and half the line height to the character's top left corner, so the
// middle is exact only where characters are as wide as that "0". The point lies outside the
// visible area when the place is scrolled away.
QPoint SourceEditor::PointOf(int line, qsizetype column) const
{
    const long position = PositionOf(line - 1, column);
    const int x = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, position));
    const int y = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, position));
    const int height = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_TEXTHEIGHT, line - 1));
    const int width = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, "0"));
    return {x + width / 2, y + height / 2};
}

// Turns a UTF-16 column into a byte position by encoding the text before it. In "é = 1" column 2
// has "é " before it, 3 bytes, so the result is the line's start + 3. The line must exist; a
// column outside it is clamped.
long SourceEditor::PositionOf(int line0, qsizetype column) const
{
    const long lineStart = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, line0);
    const long lineEnd = m_scintilla->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line0);
    const QString text = m_scintilla->text(line0);
    const long bytes = static_cast<long>(text.left(std::clamp<qsizetype>(column, 0, text.size())).toUtf8().size());
    // The text of the line includes its line break, so a column past the end could land behind it;
    // lineEnd keeps the position on the line.
    return std::min(lineStart + bytes, lineEnd);
}

// The way back from PositionOf: decodes the bytes from the line's start and counts UTF-16 units,
// so the 3 bytes of "é " give column 2. The position must not fall inside a multi-byte character,
// or the cut-off bytes would be decoded as something else.
qsizetype SourceEditor::ColumnOf(long position) const
{
    const int line0 = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
    const long lineStart = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, line0);
    QByteArray bytes(static_cast<qsizetype>(position - lineStart), Qt::Uninitialized);
    if (!bytes.isEmpty()) m_scintilla->SendScintilla(Sci::SCI_GETTEXTRANGE, lineStart, position, bytes.data());
    return QString::fromUtf8(bytes).size();
}
