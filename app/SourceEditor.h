// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QMenu;
class QsciScintilla;
class SourceEditorLexer;

// How FindText searches: the four choices of the find dialog.
struct FindOptions {
    bool Down = true;
    bool MatchCase = false;
    bool WholeWords = false;
    bool EntireScope = false;  // the whole text instead of from the caret on
};

// What the change bar shows for one line.
enum class LineChange { None, Modified, Saved };

// How a piece of text is coloured; the lexer has one style per value.
enum class TextStyle : int {
    Plain,
    Mnemonic,
    Directive,
    Register,
    Number,
    MalformedNumber,
    Label,  // a label defined on its line
    LabelReference,
    String,
    Comment,
};

// Columns here are 0-based UTF-16 code units of one line, End exclusive.
struct StyledSpan {
    qsizetype Start = 0;
    qsizetype End = 0;
    TextStyle Style = TextStyle::Plain;
};

// An error shown under its text while the user types; the text shows when the mouse rests on it.
// A warning (a check's hint) has a squiggle of its own colour.
struct Squiggle {
    int Line = 0;  // 1-based
    qsizetype Start = 0;
    qsizetype End = 0;
    QString Text;
    bool Warning = false;
};

// Where a jump to a definition lands.
struct TextPlace {
    int Line = 0;  // 1-based
    qsizetype Start = 0;
    qsizetype End = 0;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// The source editor of the main window: QScintilla behind the few operations the window
// needs. Lines are 1-based throughout. Markers stay on their lines while lines are inserted
// or deleted above them. Line backgrounds come from one rule that is asked again whenever
// the visible lines may have changed, so the window never keeps colours of its own.
class SourceEditor : public QWidget {
    Q_OBJECT
public:
    using LineColorRule = std::function<std::optional<QColor>(int line)>;
    // The rules of the language: asked for the line (1-based) and column (0-based) they
    // concern, each whenever the editor needs the answer.
    using LineStyler = std::function<void(const QString& text, int line, std::vector<StyledSpan>& spans)>;
    using TipRule = std::function<QString(int line, qsizetype column)>;
    using CompletionRule = std::function<QStringList(int line, qsizetype column)>;
    using DefinitionRule = std::function<std::optional<TextPlace>(int line, qsizetype column)>;
    // Fills the menu a right click into the gutter opens for a line; an empty menu leaves
    // the click to the editor's own menu.
    using GutterMenuRule = std::function<void(QMenu& menu, int line)>;

    explicit SourceEditor(QWidget* parent = nullptr);

    // Scintilla lays a line out as a whole after every change to it and walks all of it on
    // every paint, the caret's blinking included: a line of millions of characters freezes
    // the window while it opens and keeps it busy for good.
    static constexpr qsizetype LongestLine = 100'000;  // characters

    // The text.
    QStringList Lines() const;
    void SetLines(const QStringList& lines);  // a fresh document: no undo, change or breakpoint marks
    void Clear();
    int LineCount() const;
    bool Modified() const;
    void MarkSaved();  // clears the modified flag; the changed lines turn green
    // A text brought back from a recovery copy: modified until saved, every line marked
    // changed, although it has nothing to undo.
    void MarkRestored();
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    LineChange ChangeOf(int line) const;

    // The edit commands, exactly as the editor's own keys run them.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void DeleteChar();

    // Caret, selection and search.
    void MoveCaretToLine(int line);  // column 1, scrolled into view
    void SetCaret(int line, int column);
    int CaretLine() const;
    int CaretColumn() const;  // 1-based, in characters
    QString SelectedText() const;
    bool FindText(const QString& text, const FindOptions& options);

    // Error markers in the marks column.
    static constexpr int MarkerGone = -1;  // MarkerLine: the marker's line was deleted
    int AddErrorMarker(int line);          // a handle for MarkerLine
    int MarkerLine(int handle) const;      // the line the marker stands on now, or MarkerGone
    void DeleteErrorMarkers();
    int ErrorMarkersOn(int line) const;

    // Breakpoint marks (red dots) in the marks column. Like the error markers they move
    // with their lines while text is inserted or deleted above them.
    void SetBreakpointMarks(const std::vector<int>& lines);
    std::vector<int> BreakpointMarks() const;  // ascending
    void SetGutterMenuRule(GutterMenuRule rule);

    // Line backgrounds.
    void SetLineColorRule(LineColorRule rule);
    void Repaint();                                        // asks the rule again for every visible line
    std::optional<QColor> LineBackground(int line) const;  // as painted now

    // Colours, squiggles, tips, completion and jumps to definitions (SourceEditorLanguage.cpp).
    void SetLineStyler(LineStyler styler);                // restyles the whole text
    TextStyle StyleAt(int line, qsizetype column) const;  // as painted now
    void SetSquiggles(const std::vector<Squiggle>& squiggles);
    std::vector<TextPlace> Squiggles() const;         // the errors' where they stand now, in text order
    std::vector<TextPlace> WarningSquiggles() const;  // the warnings' alike
    void SetTipRule(TipRule rule);
    QString TipAt(int line, qsizetype column) const;  // what resting the mouse there shows
    void SetCompletionRule(CompletionRule rule);
    void ShowCompletions();                // for the word before the caret, as Ctrl+Space asks
    QStringList CompletionsShown() const;  // empty when no list is open
    void SetDefinitionRule(DefinitionRule rule);
    bool GoToDefinition(int line, qsizetype column);
    QPoint PointOf(int line, qsizetype column) const;  // in TextArea(), the character's middle

    // The widget that takes keys and clicks, for focus and for tests that type.
    QWidget* InputWidget() const;
    QWidget* TextArea() const;  // where the text is drawn and clicked

signals:
    void TextChanged();
    void ModifiedMayHaveChanged();  // the undo history reached or left the saved text
    // Text that would have made a line (1-based) longer than LongestLine was not inserted.
    void InsertionRefused(int line, qsizetype length);
    void MouseDown(int line);
    void ControlMouseDown(int line);  // a Ctrl+click while the text is read-only

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TextPlace> IndicatorPlaces(int indicator) const;
    bool ShowGutterMenu(const QPoint& point, const QPoint& globalPoint);
    int GutterWidth() const;
    void SetUpLook();
    void SetUpGutter();
    void SetUpKeys();
    void SetUpLanguage();
    void ShowTip(int position, int x, int y);
    void CharAdded(int character);
    void OpenCompletions(bool requested);
    void CompletionKeyPressed(const QKeyEvent& key);
    bool CompletionChosen() const;
    long PositionOf(int line0, qsizetype column) const;
    qsizetype ColumnOf(long position) const;
    void IndentSelection(bool indent);
    void TextModified(int position, int type, int linesAdded);
    // The line limit (SourceEditorLineLimit.cpp).
    qsizetype LongestLineWith(const QString& text) const;  // in place of the selection; 0: far below
    bool RefuseInsertion(const QString& text);             // true: refused, and the user is told
    bool RefuseLongLineInput(QObject* watched, QEvent* event);
    QByteArray TextRange(long from, long to) const;
    void SetChange(int line0, LineChange change);
    int BackgroundMarkerFor(const QColor& color);

    QsciScintilla* m_scintilla;
    LineColorRule m_lineColorRule;
    bool m_loading = false;                // SetLines: the new text is no change of the user
    bool m_restored = false;               // MarkRestored: modified until saved or replaced
    QHash<QRgb, int> m_backgroundMarkers;  // colour -> marker number
    struct Painted {
        int Handle;
        int Marker;
    };
    std::vector<Painted> m_painted;
    std::vector<int> m_errorMarkers;  // handles, for counting per line
    SourceEditorLexer* m_lexer = nullptr;
    std::vector<Squiggle> m_squiggles;  // as set; indicator value k + 1 stands for entry k
    TipRule m_tipRule;
    CompletionRule m_completionRule;
    QStringList m_completions;  // the list last opened
    // Enter and Tab take an entry of the list only when the user chose one: moved in the
    // list, or asked for it and it differs from what was typed. Otherwise they are what
    // they always are, a line break and a tab.
    bool m_completionRequested = false;
    bool m_completionMoved = false;
    long m_completionWordStart = 0;  // where the word the list completes begins
    DefinitionRule m_definitionRule;
    GutterMenuRule m_gutterMenuRule;
};
