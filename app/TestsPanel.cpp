// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TestsPanel.h"

#include "app/CaseOpening.h"
#include "grading/ExpectationText.h"
#include "grading/Feedback.h"
#include "grading/Report.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace q5;

namespace {

enum Column { NameColumn, PointsColumn, ResultColumn };

// Which of the test file's options the run assembles and runs with; the options dialog's
// own set stays as the user left it.
QString OptionsText(const TestPlan& plan)
{
    const OptionSet& o = plan.Options;
    QStringList on;
    // In hex with a dollar, as the options dialog and the manual write the address.
    if (o.InterOPT) on << QStringLiteral("Interrupts (ISR bei $%1)").arg(QString::number(o.IsrAddress, 16).toUpper());
    if (o.Trap_opt) on << QStringLiteral("TRAP");
    if (o.MMUopt) on << QStringLiteral("MMU");
    if (!o.ByteOffset) on << QStringLiteral("Wort-Offsets");
    if (o.dolopt) on << QStringLiteral("$-Zahlen");
    if (plan.BreakOnError) on << QStringLiteral("Halt bei Emulatorfehler");
    if (plan.RandomSeed) on << QStringLiteral("zufälliger Startzustand (Startwert %1)").arg(*plan.RandomSeed);
    return QStringLiteral("Optionen der Testdatei: ") + (on.isEmpty() ? QStringLiteral("keine") : on.join(", "));
}

}  // namespace

TestsPanel::TestsPanel(std::function<QStringList()> source, QWidget* parent)
    : QDockWidget(QStringLiteral("Tests"), parent), m_source(std::move(source))
{
    setObjectName(QStringLiteral("TestsPanel"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("TestsTitle"));
    m_title->setWordWrap(true);
    m_options = new QLabel;
    m_options->setObjectName(QStringLiteral("TestsOptions"));
    m_options->setWordWrap(true);
    m_cases = new QTreeWidget;
    m_cases->setObjectName(QStringLiteral("TestsCases"));
    m_cases->setHeaderLabels({QStringLiteral("Fall"), QStringLiteral("Punkte"), QStringLiteral("Ergebnis")});
    // The result is read first: its words stay whole, a long reason may run off to the right
    // (its tooltip shows it all).
    m_cases->header()->setStretchLastSection(false);
    m_cases->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_cases->header()->setSectionResizeMode(PointsColumn, QHeaderView::ResizeToContents);
    m_cases->header()->setSectionResizeMode(ResultColumn, QHeaderView::ResizeToContents);
    m_cases->setExpandsOnDoubleClick(false);  // a double click opens the case in the emulator
    m_details = new QLabel;
    m_details->setObjectName(QStringLiteral("TestsDetails"));
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("TestsState"));
    m_state->setWordWrap(true);
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_caseView = new QLabel;
    m_caseView->setObjectName(QStringLiteral("TestsOpenedCase"));
    m_caseView->setWordWrap(true);
    m_caseView->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_caseView->hide();
    m_runAll = new QPushButton(QStringLiteral("Alle Tests"));
    m_runAll->setObjectName(QStringLiteral("TestsRunAll"));
    m_stopButton = new QPushButton(QStringLiteral("Abbrechen"));
    m_stopButton->setObjectName(QStringLiteral("TestsStop"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_runAll);
    buttons->addWidget(m_stopButton);
    buttons->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_options);
    layout->addLayout(buttons);
    layout->addWidget(m_cases, 1);
    layout->addWidget(m_details);
    layout->addWidget(m_state);
    layout->addWidget(m_caseView);
    setWidget(body);
    connect(m_cases, &QTreeWidget::currentItemChanged, this, &TestsPanel::ShowDetails);
    connect(m_runAll, &QPushButton::clicked, this, &TestsPanel::RunAll);
    connect(m_stopButton, &QPushButton::clicked, this, &TestsPanel::Stop);
    connect(m_cases, &QTreeWidget::itemDoubleClicked, this, &TestsPanel::OpenCase);
    UpdateButtons();
}

TestsPanel::~TestsPanel()
{
    // The worker holds its own copies of the plan and the text; each case is bounded by its
    // limit, so the wait is too.
    if (m_worker) {
        m_stop->store(true);
        m_worker->wait();
    }
}

void TestsPanel::SetTestFile(const QString& path, TestPlan plan)
{
    Stop();
    m_testFile = path;
    m_plan = std::make_shared<const TestPlan>(std::move(plan));
    m_hasResult = false;
    m_outOfDate = false;
    const QString name = QFileInfo(path).fileName();
    m_title->setText(m_plan->Title.isEmpty() ? name : m_plan->Title + QStringLiteral(" (") + name + u')');
    m_options->setText(OptionsText(*m_plan));
    ShowCases();
    ShowState(QStringLiteral("%1 Fälle, noch nicht ausgeführt.").arg(m_plan->Cases.size()));
    UpdateButtons();
}

void TestsPanel::ShowCases()
{
    m_cases->clear();
    m_details->clear();
    for (const TestCase& testCase : m_plan->Cases) {
        auto* row = new QTreeWidgetItem(m_cases);
        row->setText(NameColumn, CaseTitle(testCase));
        row->setText(PointsColumn, GermanPoints(testCase.Points));
    }
}

void TestsPanel::GiveRunTheKeyboard() { m_runAll->setFocus(); }

void TestsPanel::RunAll()
{
    if (!m_plan || m_worker) return;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_outOfDate = false;
    ShowCases();
    ShowState(QStringLiteral("Tests laufen …"));
    // The worker gets its own copies: the editor may change, another file may be chosen.
    const QStringList lines = m_source();
    const QString name = QFileInfo(m_testFile).completeBaseName() + QStringLiteral(" (Editor)");
    m_worker = QThread::create([this, plan = m_plan, lines, name, stop = m_stop] {
        SubmissionResult result = GradeLines(*plan, lines, name, [stop] { return stop->load(); });
        if (stop->load()) return;
        QMetaObject::invokeMethod(
            this,
            [this, stop, result = std::move(result)] {
                if (stop == m_stop && !stop->load()) ShowResult(result);
            },
            Qt::QueuedConnection);
    });
    QThread* worker = m_worker;
    connect(worker, &QThread::finished, this, [this, worker] {
        worker->deleteLater();
        if (m_worker == worker) m_worker = nullptr;
        UpdateButtons();
        emit RunFinished();
    });
    m_worker->start();
    UpdateButtons();
}

void TestsPanel::Stop()
{
    if (!m_worker) return;
    m_stop->store(true);
    // The worker ends after its current case; its result is not shown.
    disconnect(m_worker, nullptr, this, nullptr);
    QThread* worker = m_worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, &TestsPanel::RunFinished);
    m_worker = nullptr;
    ShowCases();
    ShowState(QStringLiteral("Abgebrochen."));
    UpdateButtons();
}

void TestsPanel::TextChanged()
{
    if (!m_hasResult && !m_worker) return;
    m_outOfDate = true;
    if (m_hasResult) ShowState(m_summary);
}

void TestsPanel::ShowResult(const SubmissionResult& result)
{
    m_hasResult = true;
    const std::vector<SubmissionResult> results{result};
    const GradingRun run{m_testFile, *m_plan, results};
    if (result.State != SubmissionState::Assembled) {
        m_summary = QStringLiteral("Assembliert nicht:\n") + AssemblyErrorLines(run, result).join(u'\n');
        emit AssemblyFailed(result);
    } else {
        m_summary = SubmissionLine(run, result, true, true);
    }
    QTreeWidgetItem* firstFailed = nullptr;
    for (std::size_t c = 0; c < result.Cases.size(); ++c) {
        const TestCase& testCase = m_plan->Cases[c];
        const CaseResult& outcome = result.Cases[c];
        QTreeWidgetItem* row = m_cases->topLevelItem(int(c));
        row->setText(PointsColumn,
                     GermanPoints(outcome.Passed ? testCase.Points : 0) + QStringLiteral(" von ") +
                         GermanPoints(testCase.Points));
        row->setText(ResultColumn, outcome.Passed ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"));
        row->setForeground(ResultColumn, outcome.Passed ? QColor(0, 128, 0) : QColor(192, 0, 0));
        // What q5 test says under the case (reasons, the checks' hints, its hint), each a
        // line across the whole list.
        const QStringList why = CaseDetailLines(testCase, outcome);
        for (const QString& reason : why) {
            auto* line = new QTreeWidgetItem(row, {reason});
            line->setFirstColumnSpanned(true);
            line->setToolTip(NameColumn, reason);
        }
        row->setExpanded(!why.isEmpty());
        if (!outcome.Passed && !testCase.Hidden && !firstFailed) firstFailed = row;
    }
    // The first failed case is chosen, its reasons shown in full.
    if (firstFailed) m_cases->setCurrentItem(firstFailed);
    ShowDetails(m_cases->currentItem());
    ShowState(m_summary);
}

// The chosen case's lines in full, wrapped: in the list a long one runs off the edge.
void TestsPanel::ShowDetails(QTreeWidgetItem* item)
{
    if (item && item->parent()) item = item->parent();
    QStringList lines;
    for (int i = 0; item && i < item->childCount(); ++i) lines << item->child(i)->text(NameColumn);
    m_details->setText(lines.join(u'\n'));
}

void TestsPanel::ShowState(const QString& text)
{
    m_state->setText(m_outOfDate && m_hasResult
                         ? QStringLiteral("Veraltet: der Text wurde seit diesem Lauf geändert.\n") + text
                         : text);
}

void TestsPanel::UpdateButtons()
{
    m_runAll->setEnabled(m_plan && !m_worker);
    m_stopButton->setEnabled(m_worker != nullptr);
}

void TestsPanel::SetCaseOpener(std::function<bool(EmulatorCase&)> opener) { m_openCase = std::move(opener); }

// The case's machine from the editor's text as it is now, assembled as "Alle Tests" does.
void TestsPanel::OpenCase(QTreeWidgetItem* item)
{
    if (!item || !m_plan || !m_openCase) return;
    if (item->parent()) item = item->parent();
    const auto index = std::size_t(m_cases->indexOfTopLevelItem(item));
    if (index >= m_plan->Cases.size()) return;
    if (m_plan->Cases[index].Hidden) {
        ShowState(QStringLiteral("Ein verborgener Fall lässt sich nicht im Emulator öffnen."));
        return;
    }
    const QStringList lines = m_source();
    const QString name = QFileInfo(m_testFile).completeBaseName() + QStringLiteral(" (Editor)");
    AssembledSubmission submission = AssembleSubmissionLines(lines, name, *m_plan);
    if (submission.State != SubmissionState::Assembled) {
        // Told as "Alle Tests" tells it: no case runs.
        ShowResult(GradeLines(*m_plan, lines, name, [] { return true; }));
        return;
    }
    auto opening = std::make_unique<CaseOpening>(m_plan, index, std::move(submission));
    // The opening tells its own verdicts: its plan is its own, whatever test file comes next.
    opening->SetVerdict(
        [this, opened = opening.get()](const std::optional<CaseResult>& verdict) { ShowOpenedCase(*opened, verdict); });
    if (!m_openCase(*opening)) {
        ShowState(
            QStringLiteral("Der Emulator führt gerade ein Programm aus; erst anhalten (Stop), dann den Fall öffnen."));
        return;
    }
    // The window has let go of the case before, if any.
    m_opened = std::move(opening);
}

void TestsPanel::ShowOpenedCase(const CaseOpening& opened, const std::optional<CaseResult>& verdict)
{
    const TestCase& testCase = opened.Case();
    QStringList lines{QStringLiteral("Im Emulator: ") + CaseTitle(testCase), QStringLiteral("Erwartet:")};
    for (const QString& line : ExpectationLines(testCase, opened.Options())) lines << QStringLiteral("  ") + line;
    if (!verdict) {
        lines << QStringLiteral("Dieser Lauf: noch nicht zu Ende.");
    } else if (verdict->Passed) {
        lines << QStringLiteral("Dieser Lauf: bestanden.");
    } else {
        lines << QStringLiteral("Dieser Lauf: nicht bestanden.");
        for (const QString& failure : verdict->Failures) lines << QStringLiteral("  ") + failure;
    }
    m_caseView->setText(lines.join(u'\n'));
    m_caseView->show();
}
