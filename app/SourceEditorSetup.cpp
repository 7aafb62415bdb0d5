// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorMarkers.h"
#include "app/ImageList.h"
#include "app/SourceEditor.h"
#include "app/SourceEditorLexer.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QShortcut>

// The look, the gutter and the keys of the editor: set once when it is created.

namespace {

using Sci = QsciScintillaBase;

// Gutter columns from left to right; the marker numbers they show are in EditorMarkers.h.
constexpr int MarksMargin = 0;
constexpr int NumbersMargin = 1;
constexpr int ChangeBarMargin = 2;
constexpr int SeparatorMargin = 3;  // white, then the grey line
constexpr int SeparatorLineMargin = 4;
constexpr int MarksWidth = 24;
constexpr int ChangeBarWidth = 4;
constexpr int SeparatorWidth = 1;
constexpr int SeparatorLineWidth = 1;
constexpr int FontPixels = 13;
const QColor ModifiedLineColor(252, 233, 0);
const QColor SavedLineColor(0, 170, 0);
const QColor SeparatorLineColor(128, 128, 128);
const QColor BreakpointMarkColor(220, 0, 0);

// QScintilla takes font sizes in points only; the text is meant to be 13 pixels high.
QFont EditorFont(const QWidget& widget)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPointSizeF(FontPixels * 72.0 / widget.logicalDpiY());
    return font;
}

QsciCommand* Command(QsciScintilla& editor, QsciCommand::Command command)
{
    return editor.standardCommands()->find(command);
}

}  // namespace

void SourceEditor::SetUpLook()
{
    m_scintilla->setUtf8(true);
    m_scintilla->setEolMode(QsciScintilla::EolUnix);
    const QFont font = EditorFont(*this);
    // The lexer brings the fonts and colours of every style, so it comes first.
    m_lexer = new SourceEditorLexer(font, this);
    m_scintilla->setLexer(m_lexer);
    m_scintilla->setFont(font);
    m_scintilla->setMarginsFont(font);
    m_scintilla->SendScintilla(Sci::SCI_SETFONTQUALITY, Sci::SC_EFF_QUALITY_NON_ANTIALIASED);
    m_scintilla->SendScintilla(Sci::SCI_SETHSCROLLBAR, 0);
    m_scintilla->setWrapMode(QsciScintilla::WrapNone);
}

void SourceEditor::SetUpGutter()
{
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);

    m_scintilla->setMarginType(MarksMargin, QsciScintilla::SymbolMarginColor);
    m_scintilla->setMarginWidth(MarksMargin, MarksWidth);
    m_scintilla->setMarginBackgroundColor(MarksMargin, buttonFace);
    m_scintilla->setMarginMarkerMask(MarksMargin, (1 << ErrorMarkerNumber) | (1 << BreakpointMarkerNumber));
    m_scintilla->markerDefine(ErrorMarkerPixmap(), ErrorMarkerNumber);
    m_scintilla->markerDefine(QsciScintilla::Circle, BreakpointMarkerNumber);
    m_scintilla->setMarkerBackgroundColor(BreakpointMarkColor, BreakpointMarkerNumber);
    m_scintilla->setMarkerForegroundColor(BreakpointMarkColor.darker(), BreakpointMarkerNumber);

    m_scintilla->setMarginType(NumbersMargin, QsciScintilla::NumberMargin);
    m_scintilla->setMarginLineNumbers(NumbersMargin, true);
    m_scintilla->setMarginMarkerMask(NumbersMargin, 0);
    m_scintilla->setMarginsBackgroundColor(buttonFace);
    // The numbers column grows with the number of digits the last line needs.
    auto fitNumbers = [this] {
        const int digits = std::max(2, static_cast<int>(QString::number(LineCount()).size()));
        m_scintilla->setMarginWidth(NumbersMargin, QString(digits + 1, QLatin1Char('9')));
    };
    fitNumbers();
    connect(m_scintilla, &QsciScintilla::linesChanged, this, fitNumbers);

    m_scintilla->setMarginType(ChangeBarMargin, QsciScintilla::SymbolMarginColor);
    m_scintilla->setMarginWidth(ChangeBarMargin, ChangeBarWidth);
    m_scintilla->setMarginBackgroundColor(ChangeBarMargin, buttonFace);
    m_scintilla->setMarginMarkerMask(ChangeBarMargin, (1 << ModifiedMarkerNumber) | (1 << SavedMarkerNumber));
    m_scintilla->markerDefine(QsciScintilla::FullRectangle, ModifiedMarkerNumber);
    m_scintilla->setMarkerBackgroundColor(ModifiedLineColor, ModifiedMarkerNumber);
    m_scintilla->setMarkerForegroundColor(ModifiedLineColor, ModifiedMarkerNumber);
    m_scintilla->markerDefine(QsciScintilla::FullRectangle, SavedMarkerNumber);
    m_scintilla->setMarkerBackgroundColor(SavedLineColor, SavedMarkerNumber);
    m_scintilla->setMarkerForegroundColor(SavedLineColor, SavedMarkerNumber);

    // Scintilla draws no lines in a margin: the separator's grey line is a margin of its own.
    m_scintilla->setMargins(SeparatorLineMargin + 1);
    m_scintilla->setMarginType(SeparatorMargin, QsciScintilla::SymbolMarginColor);
    m_scintilla->setMarginWidth(SeparatorMargin, SeparatorWidth);
    m_scintilla->setMarginBackgroundColor(SeparatorMargin, Qt::white);
    m_scintilla->setMarginMarkerMask(SeparatorMargin, 0);
    m_scintilla->setMarginType(SeparatorLineMargin, QsciScintilla::SymbolMarginColor);
    m_scintilla->setMarginWidth(SeparatorLineMargin, SeparatorLineWidth);
    m_scintilla->setMarginBackgroundColor(SeparatorLineMargin, SeparatorLineColor);
    m_scintilla->setMarginMarkerMask(SeparatorLineMargin, 0);
}

void SourceEditor::SetUpKeys()
{
    QsciScintilla& editor = *m_scintilla;
    // Free a key from its old command before giving it to a new one: moving a command to
    // another key clears the command's old key, whoever holds it by then.
    Command(editor, QsciCommand::Redo)->setKey((Qt::ALT | Qt::SHIFT | Qt::Key_Backspace).toCombined());
    Command(editor, QsciCommand::Redo)->setAlternateKey((Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined());
    Command(editor, QsciCommand::Undo)->setKey((Qt::CTRL | Qt::Key_Z).toCombined());
    Command(editor, QsciCommand::Undo)->setAlternateKey((Qt::ALT | Qt::Key_Backspace).toCombined());
    Command(editor, QsciCommand::LineTranspose)->setKey(0);
    // The editor takes the keys it binds before any shortcut sees them: Ctrl+Shift+U must be
    // free for the unindent below.
    Command(editor, QsciCommand::SelectionUpperCase)->setKey(0);
    Command(editor, QsciCommand::LineDelete)->setKey((Qt::CTRL | Qt::Key_Y).toCombined());
    Command(editor, QsciCommand::DeleteLineRight)->setAlternateKey((Qt::CTRL | Qt::SHIFT | Qt::Key_Y).toCombined());
    Command(editor, QsciCommand::DeleteWordRight)->setAlternateKey((Qt::CTRL | Qt::Key_T).toCombined());

    auto* indent = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), m_scintilla);
    indent->setContext(Qt::WidgetShortcut);
    connect(indent, &QShortcut::activated, this, [this] { IndentSelection(true); });
    auto* unindent = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), m_scintilla);
    unindent->setContext(Qt::WidgetShortcut);
    connect(unindent, &QShortcut::activated, this, [this] { IndentSelection(false); });
}

void SourceEditor::IndentSelection(bool indent)
{
    if (ReadOnly()) return;
    int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
    m_scintilla->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    if (fromLine < 0) fromLine = toLine = CaretLine() - 1;
    // A selection that ends at the start of a line does not take that line with it.
    if (toLine > fromLine && toIndex == 0) --toLine;
    m_scintilla->beginUndoAction();
    for (int line0 = fromLine; line0 <= toLine; ++line0)
        indent ? m_scintilla->indent(line0) : m_scintilla->unindent(line0);
    m_scintilla->endUndoAction();
}
