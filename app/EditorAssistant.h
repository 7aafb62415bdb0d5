// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SourceEditor.h"
#include "language/SourceAnalysis.h"
#include "options/OptionSet.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QThread;

// Lets the language service explain the editor's text while the user types: colours line by
// line at once; half a second after the last keystroke a fresh analysis for the squiggles;
// tips, completion and definitions from the latest analysis. It never sets an error marker
// nor enables a command: that stays the assemble command's.
class EditorAssistant : public QObject {
    Q_OBJECT
public:
    // Up to this many lines the analysis runs between two keystrokes on the user-interface
    // thread (a few milliseconds, see bench/LanguageBench.cpp); longer texts go to a worker.
    static constexpr qsizetype LinesAnalysedInPlace = 3000;
    static constexpr int PauseMilliseconds = 500;

    EditorAssistant(SourceEditor& editor, const q5::OptionSet& options, QObject* parent = nullptr);
    ~EditorAssistant() override;

    // What the pause runs: the analysis of the text as it stands, then its squiggles; on a
    // worker for a long text, whose result comes through the event loop.
    void Analyse();
    bool WorkerRunning() const { return m_worker != nullptr; }
    // The options are part of what the analysis reads: an option changed is a text changed,
    // with no pause, since nothing is half typed.
    void OptionsChanged();

private:
    void TextChanged();
    void ShowSquiggles();                 // those of m_analysis
    const q5::SourceAnalysis& Current();  // analysed again first when that is quick
    void StyleLine(const QString& text, int line, std::vector<StyledSpan>& spans) const;

    SourceEditor& m_editor;
    const q5::OptionSet& m_options;
    QTimer m_pause;
    std::shared_ptr<const q5::SourceAnalysis> m_analysis;
    bool m_fresh = false;  // m_analysis is of the text as it stands
    QThread* m_worker = nullptr;
    unsigned m_generation = 0;  // counts the changes of the text
};
