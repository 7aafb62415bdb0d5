#pragma once

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QsciScintilla;

// How FindText searches: the four choices of the find dialog.
struct FindOptions {
    bool Down = true;
    bool MatchCase = false;
    bool WholeWords = false;
    bool EntireScope = false;  // the whole text instead of from the caret on
};

// What the change bar shows for one line.
enum class LineChange { None, Modified, Saved };

// The source editor of the main window: QScintilla behind the few operations the window
// needs. Lines are 1-based throughout. Markers stay on their lines while lines are inserted
// or deleted above them. Line backgrounds come from one rule that is asked again whenever
// the visible lines may have changed, so the window never keeps colours of its own.
class SourceEditor : public QWidget {
    Q_OBJECT
public:
    using LineColorRule = std::function<std::optional<QColor>(int line)>;

    explicit SourceEditor(QWidget* parent = nullptr);

    // Scintilla lays a line out as a whole after every change to it and walks all of it on
    // every paint, the caret's blinking included: a line of millions of characters freezes
    // the window while it opens and keeps it busy for good.
    static constexpr qsizetype LongestLine = 100'000;  // characters

    // The text.
    QStringList Lines() const;
    void SetLines(const QStringList& lines);  // a fresh document: no undo, no change marks
    void Clear();
    int LineCount() const;
    bool Modified() const;
    void MarkSaved();  // clears the modified flag; the changed lines turn green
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
    int AddErrorMarker(int line);  // a handle for MarkerLine
    int MarkerLine(int handle) const;  // the line the marker stands on now, or MarkerGone
    void DeleteErrorMarkers();
    int ErrorMarkersOn(int line) const;

    // Line backgrounds.
    void SetLineColorRule(LineColorRule rule);
    void Repaint();  // asks the rule again for every visible line
    std::optional<QColor> LineBackground(int line) const;  // as painted now

    // The widget that takes keys and clicks, for focus and for tests that type.
    QWidget* InputWidget() const;

signals:
    void TextChanged();
    void MouseDown(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpLook();
    void SetUpGutter();
    void SetUpKeys();
    void IndentSelection(bool indent);
    void TextModified(int position, int type, int linesAdded);
    void SetChange(int line0, LineChange change);
    int BackgroundMarkerFor(const QColor& color);

    QsciScintilla* m_scintilla;
    LineColorRule m_lineColorRule;
    bool m_loading = false;  // SetLines: the new text is no change of the user
    QHash<QRgb, int> m_backgroundMarkers;  // colour -> marker number
    struct Painted { int Handle; int Marker; };
    std::vector<Painted> m_painted;
    std::vector<int> m_errorMarkers;  // handles, for counting per line
};
