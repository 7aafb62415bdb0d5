// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourceEditor.h"

#include "app/EditorMarkers.h"
#include "app/ImageList.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

}  // namespace

SourceEditor::SourceEditor(QWidget* parent) : QWidget(parent), m_scintilla(new QsciScintilla(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scintilla);
    setFocusProxy(m_scintilla);

    SetUpLook();
    SetUpGutter();
    SetUpKeys();
    SetUpLanguage();

    connect(m_scintilla, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
                TextModified(position, type, linesAdded);
            });
    connect(m_scintilla, &QsciScintilla::textChanged, this, &SourceEditor::TextChanged);
    connect(m_scintilla, &QsciScintilla::modificationChanged, this, &SourceEditor::ModifiedMayHaveChanged);
    // Every scroll, edit and resize ends in an update of the view: the moment to ask the
    // colour rule about the lines that are now visible.
    connect(m_scintilla, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { Repaint(); });
    m_scintilla->viewport()->installEventFilter(this);
    m_scintilla->installEventFilter(this);
}

QStringList SourceEditor::Lines() const
{
    // Read with its length, as text() would end at the first NUL character; and keep a
    // leading U+FEFF, which QString::fromUtf8 would drop.
    const auto length = static_cast<qsizetype>(m_scintilla->SendScintilla(Sci::SCI_GETLENGTH));
    // The pointer leads into Scintilla's own buffer and holds only until the next change of the
    // text, so the bytes are decoded at once.
    const auto* bytes = reinterpret_cast<const char*>(m_scintilla->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // A final line break yields an empty last entry, "a\nb\n" giving "a", "b" and ""; an empty
    // text gives one empty line.
    QStringList lines = QString(utf8.decode(QByteArrayView(bytes, length))).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

void SourceEditor::SetLines(const QStringList& lines)
{
    // Handed over with its length, so that a NUL character does not end the text.
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    const bool readOnly = m_scintilla->isReadOnly();
    m_scintilla->setReadOnly(false);
    m_loading = true;
    m_scintilla->SendScintilla(Sci::SCI_CLEARALL);
    m_scintilla->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    m_loading = false;
    m_scintilla->setReadOnly(readOnly);
    m_scintilla->markerDeleteAll(ModifiedMarkerNumber);
    m_scintilla->markerDeleteAll(SavedMarkerNumber);
    m_scintilla->markerDeleteAll(BreakpointMarkerNumber);
    m_scintilla->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    m_scintilla->setModified(false);
    m_restored = false;
    m_scintilla->setCursorPosition(0, 0);
}

void SourceEditor::Clear() { SetLines({QString()}); }

int SourceEditor::LineCount() const { return m_scintilla->lines(); }

bool SourceEditor::Modified() const { return m_restored || m_scintilla->isModified(); }

void SourceEditor::MarkSaved()
{
    m_scintilla->setModified(false);
    m_restored = false;
    for (int line0 = m_scintilla->markerFindNext(0, 1 << ModifiedMarkerNumber); line0 >= 0;
         line0 = m_scintilla->markerFindNext(line0 + 1, 1 << ModifiedMarkerNumber))
        SetChange(line0, LineChange::Saved);
}

void SourceEditor::MarkRestored()
{
    // Scintilla counts a text as modified only away from its save point in the undo history.
    m_restored = true;
    for (int line0 = 0; line0 < LineCount(); ++line0) SetChange(line0, LineChange::Modified);
}

bool SourceEditor::ReadOnly() const { return m_scintilla->isReadOnly(); }

void SourceEditor::SetReadOnly(bool on)
{
    m_scintilla->setReadOnly(on);
    Repaint();
}

LineChange SourceEditor::ChangeOf(int line) const
{
    const unsigned markers = m_scintilla->markersAtLine(line - 1);
    // Modified is tested first, because Scintilla unites the markers of lines that are joined, and
    // a line may then carry both.
    if (markers & (1u << ModifiedMarkerNumber)) return LineChange::Modified;
    if (markers & (1u << SavedMarkerNumber)) return LineChange::Saved;
    return LineChange::None;
}

bool SourceEditor::CanUndo() const { return m_scintilla->isUndoAvailable(); }
bool SourceEditor::CanRedo() const { return m_scintilla->isRedoAvailable(); }
void SourceEditor::Undo() { m_scintilla->undo(); }
void SourceEditor::Redo() { m_scintilla->redo(); }
void SourceEditor::Cut() { m_scintilla->cut(); }
void SourceEditor::Copy() { m_scintilla->copy(); }
void SourceEditor::Paste()
{
    if (!RefuseInsertion(QApplication::clipboard()->text())) m_scintilla->paste();
}
void SourceEditor::DeleteChar() { m_scintilla->SendScintilla(Sci::SCI_CLEAR); }

void SourceEditor::MoveCaretToLine(int line)
{
    m_scintilla->setCursorPosition(line - 1, 0);
    m_scintilla->ensureLineVisible(line - 1);
}

void SourceEditor::SetCaret(int line, int column) { m_scintilla->setCursorPosition(line - 1, column - 1); }

int SourceEditor::CaretLine() const
{
    int line0 = 0, index = 0;
    m_scintilla->getCursorPosition(&line0, &index);
    return line0 + 1;
}

int SourceEditor::CaretColumn() const
{
    int line0 = 0, index = 0;
    m_scintilla->getCursorPosition(&line0, &index);
    return index + 1;
}

QString SourceEditor::SelectedText() const { return m_scintilla->selectedText(); }

bool SourceEditor::FindText(const QString& text, const FindOptions& options)
{
    if (text.isEmpty()) return false;
    // Scintilla measures in bytes, so the length passed on is that of the UTF-8 form: "für" counts
    // 4.
    const QByteArray needle = text.toUtf8();
    const long length = m_scintilla->SendScintilla(Sci::SCI_GETLENGTH);
    const long selectionStart = m_scintilla->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long selectionEnd = m_scintilla->SendScintilla(Sci::SCI_GETSELECTIONEND);
    // A target whose start lies after its end makes Scintilla search backwards. Searching
    // on from the selection's far side keeps a repeated search from finding the same match.
    long from = options.Down ? selectionEnd : selectionStart;
    // With the selection at 10 to 14 in a text of 100 bytes, a search down covers 14 to 100 and
    // one up covers 10 to 0. The entire scope makes that 0 to 100 or 100 to 0, so repeating it
    // finds the same match again. No search wraps around.
    if (options.EntireScope) from = options.Down ? 0 : length;
    const long to = options.Down ? length : 0;

    int flags = 0;
    if (options.MatchCase) flags |= Sci::SCFIND_MATCHCASE;
    if (options.WholeWords) flags |= Sci::SCFIND_WHOLEWORD;
    m_scintilla->SendScintilla(Sci::SCI_SETSEARCHFLAGS, flags);
    m_scintilla->SendScintilla(Sci::SCI_SETTARGETSTART, from);
    m_scintilla->SendScintilla(Sci::SCI_SETTARGETEND, to);
    if (m_scintilla->SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(needle.size()),
                                   needle.constData()) < 0)
        return false;
    // A hit moves the target onto the match. SCI_SETSEL takes the anchor first and the caret
    // second, hence the swapped arguments for the upward search.
    const long start = m_scintilla->SendScintilla(Sci::SCI_GETTARGETSTART);
    const long end = m_scintilla->SendScintilla(Sci::SCI_GETTARGETEND);
    // The caret goes to the end the search moves on from.
    if (options.Down)
        m_scintilla->SendScintilla(Sci::SCI_SETSEL, start, end);
    else
        m_scintilla->SendScintilla(Sci::SCI_SETSEL, end, start);
    return true;
}

// The handle identifies this one marker wherever its line moves. A failure returns a negative
// handle, which is passed on but not recorded; MainWindow stores every result, so that its handles
// stay in step with the rows of its error list.
int SourceEditor::AddErrorMarker(int line)
{
    const int handle = m_scintilla->markerAdd(line - 1, ErrorMarkerNumber);
    if (handle >= 0) m_errorMarkers.push_back(handle);
    return handle;
}

int SourceEditor::MarkerLine(int handle) const
{
    const int line0 = m_scintilla->markerLine(handle);
    return line0 < 0 ? MarkerGone : line0 + 1;
}

void SourceEditor::DeleteErrorMarkers()
{
    // All in one sweep over the lines: Scintilla finds a single handle only by searching
    // every line, which made deleting one marker after the other quadratic.
    m_scintilla->markerDeleteAll(ErrorMarkerNumber);
    m_errorMarkers.clear();
}

int SourceEditor::ErrorMarkersOn(int line) const
{
    // Two markers of one kind on a line look like one; count the handles instead. The
    // gutter has the last word: a marker the handles lost track of still counts.
    if (!(m_scintilla->markersAtLine(line - 1) & (1u << ErrorMarkerNumber))) return 0;
    const auto handles = std::count_if(m_errorMarkers.cbegin(), m_errorMarkers.cend(),
                                       [&](int handle) { return MarkerLine(handle) == line; });
    return std::max(1, static_cast<int>(handles));
}

void SourceEditor::SetBreakpointMarks(const std::vector<int>& lines)
{
    // The given lines replace all earlier marks. Numbers outside the text are skipped, and a line
    // given twice is still reported once by BreakpointMarks.
    m_scintilla->markerDeleteAll(BreakpointMarkerNumber);
    for (const int line : lines)
        if (line >= 1 && line <= LineCount()) m_scintilla->markerAdd(line - 1, BreakpointMarkerNumber);
}

std::vector<int> SourceEditor::BreakpointMarks() const
{
    std::vector<int> lines;
    // Searches downwards from line to line, so the result is ascending and free of duplicates, and
    // it names the places the marks have moved to since they were set.
    for (int line0 = m_scintilla->markerFindNext(0, 1 << BreakpointMarkerNumber); line0 >= 0;
         line0 = m_scintilla->markerFindNext(line0 + 1, 1 << BreakpointMarkerNumber))
        lines.push_back(line0 + 1);
    return lines;
}

void SourceEditor::SetGutterMenuRule(GutterMenuRule rule) { m_gutterMenuRule = std::move(rule); }

int SourceEditor::GutterWidth() const
{
    int width = 0;
    for (int margin = 0; margin < m_scintilla->margins(); ++margin) width += m_scintilla->marginWidth(margin);
    return width;
}

bool SourceEditor::ShowGutterMenu(const QPoint& point, const QPoint& globalPoint)
{
    if (!m_gutterMenuRule || point.x() >= GutterWidth()) return false;
    // Only the height of the click matters. Scintilla answers with the nearest position, so a
    // click below the text counts for the last line.
    const long position = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMPOINT, 0, point.y());
    const int line = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position)) + 1;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GutterMenu"));
    // popup() returns at once and the menu must outlive this method, so it deletes itself on
    // closing. A menu that stays empty is never shown or closed and is deleted by hand below.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_gutterMenuRule(*menu, line);
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    menu->popup(globalPoint);
    return true;
}

void SourceEditor::SetLineColorRule(LineColorRule rule)
{
    m_lineColorRule = std::move(rule);
    Repaint();
}

// Works out which visible lines should have which background marker, compares that with what was
// painted last, and exchanges the markers only on a difference. Lines outside the view carry no
// background.
void SourceEditor::Repaint()
{
    struct Wanted {
        int Line0;
        int Marker;
    };
    std::vector<Wanted> wanted;
    if (m_lineColorRule) {
        const int first = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
        // Scintilla counts the lines that fit completely; one more covers a line cut off at the
        // lower edge. With line0 40 on top and 25 lines on screen, the rule is asked about line0
        // 40 to 65, or up to the end of the text.
        const int onScreen = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINESONSCREEN)) + 1;
        const int last = std::min(first + onScreen, LineCount());
        for (int line0 = first; line0 < last; ++line0)
            if (const auto color = m_lineColorRule(line0 + 1)) wanted.push_back({line0, BackgroundMarkerFor(*color)});
    }
    // Change the markers only when the picture differs: each change updates the view again,
    // which would otherwise call this without end.
    bool same = wanted.size() == m_painted.size();
    // The handle tells where a painted marker is now, so lines shifted by an edit above them count
    // as a difference as well.
    for (std::size_t i = 0; same && i < wanted.size(); ++i)
        same =
            m_scintilla->markerLine(m_painted[i].Handle) == wanted[i].Line0 && m_painted[i].Marker == wanted[i].Marker;
    if (same) return;
    for (const Painted& painted : m_painted) m_scintilla->markerDeleteHandle(painted.Handle);
    m_painted.clear();
    for (const Wanted& line : wanted)
        m_painted.push_back({m_scintilla->markerAdd(line.Line0, line.Marker), line.Marker});
}

std::optional<QColor> SourceEditor::LineBackground(int line) const
{
    // Answers from the painted markers and not from the rule, so a line that Repaint has not
    // covered has no background.
    const unsigned markers = m_scintilla->markersAtLine(line - 1);
    for (auto it = m_backgroundMarkers.cbegin(); it != m_backgroundMarkers.cend(); ++it)
        if (markers & (1u << it.value())) return QColor::fromRgb(it.key());
    return std::nullopt;
}

QWidget* SourceEditor::InputWidget() const { return m_scintilla; }

QWidget* SourceEditor::TextArea() const { return m_scintilla->viewport(); }

bool SourceEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (RefuseLongLineInput(watched, event)) return true;
    // An Alt+key that no menu or command took reaches the editor, which would type its
    // character; Alt+Backspace and the Alt+arrows carry no text and stay its commands.
    if (watched == m_scintilla && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held = key->modifiers();
        if ((held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !key->text().isEmpty() &&
            key->text().at(0).isPrint())
            return true;
        CompletionKeyPressed(*key);
    }
    if (watched == m_scintilla->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        const long position = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMPOINT, point.x(), point.y());
        // Ctrl+click on a label jumps to its definition; elsewhere it stays an ordinary click.
        // While the text is read-only (the emulator is open) it sets or removes a breakpoint.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            if (ReadOnly()) {
                emit ControlMouseDown(
                    static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position)) + 1);
                return true;
            }
            const long close = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, point.x(), point.y());
            const int line0 = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, close));
            if (close >= 0 && GoToDefinition(line0 + 1, ColumnOf(close))) return true;
        }
        // A right click into the gutter belongs to its menu.
        const bool gutterMenu = mouse->button() == Qt::RightButton && m_gutterMenuRule && point.x() < GutterWidth();
        if (!gutterMenu)
            emit MouseDown(static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position)) + 1);
    }
    if (watched == m_scintilla->viewport() && event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (ShowGutterMenu(menuEvent->pos(), menuEvent->globalPos())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SourceEditor::TextModified(int position, int type, int linesAdded)
{
    if (!(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))) return;
    const int first = static_cast<int>(m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
    // Scintilla restyles from the changed character on, but a line's colours depend on all
    // of it; at the very end of the text it would not ask at all, so the line kept the
    // colours of what was typed before an Undo.
    const long lineStart = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, first);
    if (m_scintilla->SendScintilla(Sci::SCI_GETENDSTYLED) > lineStart)
        m_scintilla->SendScintilla(Sci::SCI_STARTSTYLING, lineStart);
    if (m_loading) return;
    for (int line0 = first; line0 <= first + std::max(0, linesAdded); ++line0) SetChange(line0, LineChange::Modified);
}

void SourceEditor::SetChange(int line0, LineChange change)
{
    const unsigned markers = m_scintilla->markersAtLine(line0);
    const int wanted = change == LineChange::Modified ? ModifiedMarkerNumber : SavedMarkerNumber;
    const int other = change == LineChange::Modified ? SavedMarkerNumber : ModifiedMarkerNumber;
    if (markers & (1u << other)) m_scintilla->markerDelete(line0, other);
    // Scintilla would accept the same marker twice on one line, and a single markerDelete would
    // then leave one behind; so it is added only where it is missing.
    if (!(markers & (1u << wanted))) m_scintilla->markerAdd(line0, wanted);
}

// Each new colour takes the next free marker number from FirstBackgroundMarker on and keeps it.
// Once the numbers run out, further colours share the last marker and appear in its colour.
int SourceEditor::BackgroundMarkerFor(const QColor& color)
{
    const QRgb rgb = color.rgb();
    if (const auto it = m_backgroundMarkers.constFind(rgb); it != m_backgroundMarkers.cend()) return it.value();
    const int marker = FirstBackgroundMarker + static_cast<int>(m_backgroundMarkers.size());
    if (marker > LastBackgroundMarker) return LastBackgroundMarker;  // more colours than any rule uses
    m_scintilla->markerDefine(QsciScintilla::Background, marker);
    m_scintilla->setMarkerBackgroundColor(color, marker);
    m_backgroundMarkers.insert(rgb, marker);
    return marker;
}
