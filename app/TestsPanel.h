// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/Grader.h"
#include "grading/TestPlan.h"

#include <QDockWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

// "Tests": an assignment's test file beside the editor. Runs every case on the editor's
// text with the grader's own runner, off the interface thread, and lists each case with the
// texts q5 test gives a student: name, points, result, reasons and hint; hidden cases only
// counted. After an edit the results are marked out of date.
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

    std::function<QStringList()> m_source;
    QString m_testFile;
    std::shared_ptr<const q5::TestPlan> m_plan;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    bool m_hasResult = false;
    bool m_outOfDate = false;  // the text changed since the run that made the results began
    QString m_summary;

    QLabel* m_title = nullptr;
    QLabel* m_options = nullptr;
    QLabel* m_details = nullptr;  // the chosen case's reasons, wrapped
    QLabel* m_state = nullptr;
    QTreeWidget* m_cases = nullptr;
    QPushButton* m_runAll = nullptr;
    QPushButton* m_stopButton = nullptr;
};
