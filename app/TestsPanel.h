// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/Grader.h"
#include "grading/TestPlan.h"

#include <QDockWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CaseOpening;
class EmulatorCase;
class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

// "Tests": an assignment's test file beside the editor. Runs every case on the editor's
// text with the grader's own runner, off the interface thread, and lists each case with the
// texts q5 test gives a student: name, points, result, reasons, the checks' hints and its
// hint; hidden cases only counted. After an edit the results are marked out of date. A
// double click on a case opens the emulator on its machine; the panel shows what it expects
// and, once a run there has ended, whether that run met it.
class TestsPanel : public QDockWidget {
    Q_OBJECT
public:
    // source gives the editor's lines at the moment "Alle Tests" is pressed.
    TestsPanel(std::function<QStringList()> source, QWidget* parent = nullptr);
    ~TestsPanel() override;

    // A test file read; the cases are listed, not yet run.
    void SetTestFile(const QString& path, q5::TestPlan plan);
    const QString& TestFile() const { return m_testFile; }
    const q5::TestPlan& Plan() const { return *m_plan; }  // after SetTestFile
    bool Running() const { return m_worker != nullptr; }

    void GiveRunTheKeyboard();
    void RunAll();
    void Stop();
    void TextChanged();  // the editor's text since the last run
    // How a case reaches the emulator window: false while the window is busy with a run.
    void SetCaseOpener(std::function<bool(EmulatorCase&)> opener);
    void OpenCase(QTreeWidgetItem* item);

signals:
    // A run's submission did not assemble: the errors for the error list, as Assemble shows them.
    void AssemblyFailed(const q5::SubmissionResult& result);
    void RunFinished();

private:
    void ShowCases();
    void ShowResult(const q5::SubmissionResult& result);
    void ShowDetails(QTreeWidgetItem* item);
    void ShowState(const QString& text);
    void UpdateButtons();
    void ShowOpenedCase(const CaseOpening& opened, const std::optional<q5::CaseResult>& verdict);

    std::function<QStringList()> m_source;
    QString m_testFile;
    std::shared_ptr<const q5::TestPlan> m_plan;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    bool m_hasResult = false;
    bool m_outOfDate = false;  // the text changed since the run that made the results began
    QString m_summary;
    std::function<bool(EmulatorCase&)> m_openCase;
    std::unique_ptr<CaseOpening> m_opened;  // the case the emulator was last opened on

    QLabel* m_title = nullptr;
    QLabel* m_options = nullptr;
    QLabel* m_details = nullptr;  // the chosen case's reasons, wrapped
    QLabel* m_state = nullptr;
    QLabel* m_caseView = nullptr;  // the opened case: what it expects, how this run went
    QTreeWidget* m_cases = nullptr;
    QPushButton* m_runAll = nullptr;
    QPushButton* m_stopButton = nullptr;
};
