// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"
#include "app/TestsPanel.h"

#include "assembler/Assembler.h"
#include "dialogs/UserDialogs.h"
#include "grading/Report.h"
#include "grading/TestFileReader.h"

#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

using namespace q5;

namespace {

const QString TestFileFilter = QStringLiteral("Testdateien (*.json);;Alle Dateien (*)");
constexpr int PanelWidth = 360;  // the editor keeps more than half the window at its first size

}  // namespace

void MainWindow::SetCaseOpener(std::function<bool(EmulatorCase&)> opener) { m_caseOpener = std::move(opener); }

// Werkzeuge → "Tests…": a test file into the panel beside the editor, made on first use.
void MainWindow::MenuTestsClick()
{
    const QString directory = m_testsDirectory.isEmpty() ? m_openDirectory : m_testsDirectory;
    const QString path = m_dialogs.ChooseFileToOpen(this, directory, TestFileFilter);
    if (path.isEmpty()) return;
    m_testsDirectory = QFileInfo(path).absolutePath();
    TestFileRead read = ReadTestFile(path);
    if (!read.Error.isEmpty()) {
        m_dialogs.Tell(this, QStringLiteral("Die Testdatei lässt sich nicht verwenden:\n") + read.Error,
                       MessageIcon::Error);
        return;
    }
    if (!m_testsPanel) {
        m_testsPanel = new TestsPanel([this] { return Memo1->Lines(); }, this);
        addDockWidget(Qt::RightDockWidgetArea, m_testsPanel);
        resizeDocks({m_testsPanel}, {PanelWidth}, Qt::Horizontal);
        connect(Memo1, &SourceEditor::TextChanged, m_testsPanel, &TestsPanel::TextChanged);
        connect(m_testsPanel, &TestsPanel::AssemblyFailed, this, &MainWindow::ShowTestAssemblyErrors);
        m_testsPanel->SetCaseOpener(m_caseOpener);
    }
    m_testsPanel->SetTestFile(path, std::move(read.Plan));
    m_testsPanel->show();
    m_testsPanel->raise();
    m_testsPanel->GiveRunTheKeyboard();  // the next step is running them: Space does
}

// As Assemble lists them: the text's own errors with their gutter markers first (entry k
// owns the k-th marker), then what lies outside the text, the fixture's lines.
void MainWindow::ShowTestAssemblyErrors(const SubmissionResult& result)
{
    ClearErrors();
    QStringList outside;
    const std::vector<SubmissionResult> results{result};
    const QStringList texts =
        AssemblyErrorLines(GradingRun{m_testsPanel->TestFile(), m_testsPanel->Plan(), results}, result);
    for (std::size_t e = 0; e < result.Errors.size(); ++e) {
        const SubmissionError& error = result.Errors[e];
        if (error.InFixture || error.Line <= 0) {
            outside << texts.value(qsizetype(e));
            continue;
        }
        m_errorMarkers.push_back(Memo1->AddErrorMarker(error.Line));
        ListBox1->addItem(ErrorLineText(error.Line, error.Text));
    }
    if (result.Pass1Aborted) outside << texts.last();
    ListBox1->addItems(outside);
    ShowErrorList(true);
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    Memo1->Repaint();
}
