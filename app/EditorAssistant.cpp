// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorAssistant.h"

#include "app/SourceEditor.h"
#include "language/Completion.h"
#include "language/ErrorReasons.h"
#include "language/Hover.h"
#include "language/LineClassifier.h"
#include "language/MnemonicHelp.h"
#include "language/Navigation.h"

#include <QThread>

using namespace q5;

namespace {

// Connects the language analysis to the editor: it colours lines, draws squiggles and answers
// requests for tips, completions and definitions. A change of text or options raises m_generation
// and clears m_fresh; Analyse or Current then puts a new result into m_analysis. A worker writes
// only into its own result object, which is taken over if the generation still matches. Colouring
// stands apart from all this and reads just the line it is given.
TextStyle StyleOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Mnemonic: return TextStyle::Mnemonic;
    case TokenKind::Directive: return TextStyle::Directive;
    case TokenKind::Register: return TextStyle::Register;
    case TokenKind::Number: return TextStyle::Number;
    case TokenKind::MalformedNumber: return TextStyle::MalformedNumber;
    case TokenKind::Label:
    case TokenKind::LocalLabel: return TextStyle::Label;
    case TokenKind::LabelReference:
    case TokenKind::LocalLabelReference: return TextStyle::LabelReference;
    case TokenKind::String: return TextStyle::String;
    case TokenKind::Comment: return TextStyle::Comment;
    }
    return TextStyle::Plain;
}

}  // namespace

EditorAssistant::EditorAssistant(SourceEditor& editor, const OptionSet& options, QObject* parent)
    : QObject(parent), m_editor(editor), m_options(options), m_analysis(std::make_shared<SourceAnalysis>())
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMilliseconds);
    connect(&m_pause, &QTimer::timeout, this, &EditorAssistant::Analyse);
    connect(&m_editor, &SourceEditor::TextChanged, this, &EditorAssistant::TextChanged);

    m_editor.SetLineStyler(
        [this](const QString& text, int line, std::vector<StyledSpan>& spans) { StyleLine(text, line, spans); });
    m_editor.SetTipRule([this](int line, qsizetype column) {
        const std::optional<HoverText> hover = HoverAt(Current(), line, column);
        return hover ? hover->Text : QString();
    });
    m_editor.SetCompletionRule([this](int line, qsizetype column) {
        QStringList items;
        const QStringList lines = m_editor.Lines();
        if (line < 1 || line > lines.size()) return items;
        for (const Completion& item : CompletionsAt(Current(), lines[line - 1], line, column)) items << item.Text;
        return items;
    });
    m_editor.SetDefinitionRule([this](int line, qsizetype column) -> std::optional<TextPlace> {
        const std::optional<SourceLocation> definition = DefinitionAt(Current(), line, column);
        if (!definition) return std::nullopt;
        return TextPlace{definition->Line, definition->Columns.Start, definition->Columns.End};
    });
}

EditorAssistant::~EditorAssistant()
{
    // Blocks until a running analysis has ended, so with a long text the destruction can take that
    // long.
    if (m_worker) m_worker->wait();
}

void EditorAssistant::TextChanged()
{
    ++m_generation;
    m_fresh = false;
    // Starting a running timer restarts it: changes less than 500 ms apart lead to one analysis,
    // 500 ms after the last.
    m_pause.start();
}

void EditorAssistant::OptionsChanged()
{
    ++m_generation;
    m_fresh = false;
    // The analysis follows at once, so a pause still pending would only run Analyse a second time.
    m_pause.stop();
    Analyse();
}

void EditorAssistant::Analyse()
{
    // One worker at a time; the text it missed is analysed when it is done.
    if (m_worker) return;
    // Current may have analysed this very text for a tip already; then only the squiggles are left
    // to draw.
    if (m_fresh) {
        ShowSquiggles();
        return;
    }
    const QStringList lines = m_editor.Lines();
    if (lines.size() <= LinesAnalysedInPlace) {
        m_analysis = std::make_shared<const SourceAnalysis>(AnalyseSource(lines, m_options));
        m_fresh = true;
        ShowSquiggles();
        return;
    }
    auto result = std::make_shared<SourceAnalysis>();
    // The worker reads copies of the lines and options, because the user can change both while it
    // runs.
    const OptionSet options = m_options;
    const unsigned generation = m_generation;
    m_worker = QThread::create([result, lines, options] { *result = AnalyseSource(lines, options); });
    // With this as the context object the lambda runs through the event loop on the assistant's
    // own thread, so m_analysis and m_worker need no lock.
    connect(m_worker, &QThread::finished, this, [this, result, generation] {
        m_worker->deleteLater();
        // Must be null before Analyse is called below, which returns at once while a worker is
        // set.
        m_worker = nullptr;
        // A result begun at generation 7 counts only while the counter is still 7. Otherwise it is
        // dropped, and the new text is analysed right here unless the pause is running, whose
        // timeout will do it.
        if (generation == m_generation) {
            m_analysis = result;
            m_fresh = true;
            ShowSquiggles();
        } else if (!m_pause.isActive()) {
            Analyse();
        }
    });
    m_worker->start(QThread::LowPriority);
}

void EditorAssistant::ShowSquiggles()
{
    std::vector<Squiggle> squiggles;
    squiggles.reserve(m_analysis->Diagnostics.size() + m_analysis->Warnings.size());
    for (const Diagnostic& diagnostic : m_analysis->Diagnostics) {
        // The tip says why, where the tokens tell; the error list keeps the text alone.
        const QString reason = ReasonFor(*m_analysis, diagnostic, m_options);
        squiggles.push_back({diagnostic.Line, diagnostic.Columns.Start, diagnostic.Columns.End,
                             reason.isEmpty() ? diagnostic.Text : diagnostic.Text + u'\n' + reason});
    }
    for (const Diagnostic& warning : m_analysis->Warnings)
        squiggles.push_back({warning.Line, warning.Columns.Start, warning.Columns.End,
                             QStringLiteral("Hinweis: ") + warning.Text, true});
    m_editor.SetSquiggles(squiggles);
}

const SourceAnalysis& EditorAssistant::Current()
{
    // A tip or a completion list must fit the text the user sees; a long text keeps the
    // last analysis until its worker is done rather than wait for it. The squiggles wait
    // for the pause all the same: a word half typed is no error yet.
    if (!m_fresh && !m_worker && m_editor.LineCount() <= LinesAnalysedInPlace) {
        m_analysis = std::make_shared<const SourceAnalysis>(AnalyseSource(m_editor.Lines(), m_options));
        m_fresh = true;
    }
    return *m_analysis;
}

void EditorAssistant::StyleLine(const QString& text, int line, std::vector<StyledSpan>& spans) const
{
    // Colours need no neighbours: the line alone says what each piece is, so a line is
    // coloured the moment it is typed.
    static const SymbolTable noSymbols;
    std::vector<SourceToken> tokens;
    ClassifyLine(text, line, -1, FilledMnemonicTable(), noSymbols, LocalBlockState{}, tokens);
    // A token without known columns has no place in the line to colour.
    for (const SourceToken& token : tokens)
        if (token.Columns.Known()) spans.push_back({token.Columns.Start, token.Columns.End, StyleOf(token.Kind)});
}
