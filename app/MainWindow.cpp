// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/BreakpointListDialog.h"
#include "app/EditorAssistant.h"
#include "app/FindDialog.h"
#include "assembler/Assembler.h"
#include "dialogs/ProgramName.h"
#include "dialogs/UserDialogs.h"
#include "files/RecoveryFolder.h"
#include "options/OptionSet.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

using namespace q5;

namespace {

// A Windows path on purpose: where that folder exists, both file dialogs start in it;
// everywhere else it is ignored and Qt chooses. Not a leftover to remove.
const QString StartDirectory = QStringLiteral("C:\\java\\lumen\\users");
constexpr int WindowLeft = 208;
constexpr int WindowTop = 204;
constexpr int WindowWidth = 783;
constexpr int WindowHeight = 540;  // with the menu bar: the rest is 520
constexpr int SplitterHeight = 5;
constexpr int ListBoxHeight = 80;
const QColor ErrorLineColor(255, 0, 0);
const QColor ActiveLineColor(192, 220, 192);
const QColor BreakpointLineColor(166, 202, 240);
const QColor HistoryLineColor(255, 236, 160);  // pale yellow: neither the PC's green nor a breakpoint's blue
// Long enough that typing does not write the copy at every key, short enough that a crash
// costs at most a sentence.
constexpr int RecoveryDelayMs = 3000;

}  // namespace

MainWindow::MainWindow(Assembler& assembler, OptionSet& options, UserDialogs& dialogs)
    : m_assembler(assembler), m_options(options), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    CreateLayout();
    CreateMenus();
    CreateToolBar();
    Finder = new FindDialog(this);
    connect(Finder, &FindDialog::Find, this, &MainWindow::FinderFind);
    connect(Memo1, &SourceEditor::TextChanged, this, &MainWindow::Memo1OnChange);
    connect(Memo1, &SourceEditor::InsertionRefused, this, &MainWindow::TellInsertionRefused);
    connect(Memo1, &SourceEditor::MouseDown, this, &MainWindow::Memo1MouseDown);
    connect(Memo1, &SourceEditor::ControlMouseDown, this, &MainWindow::Memo1ControlMouseDown);
    Memo1->SetGutterMenuRule([this](QMenu& menu, int line) { FillGutterMenu(menu, line); });
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &MainWindow::ListBox1SelectionChange);
    // The assembly chooses the first entry itself; choosing it again changes no selection,
    // yet asks for its line all the same.
    connect(ListBox1, &QListWidget::itemClicked, this, &MainWindow::ListBox1SelectionChange);
    connect(ListBox1, &QListWidget::itemActivated, this, &MainWindow::ListBox1SelectionChange);
    Memo1->SetLineColorRule([this](int line) { return GetLineColor(line); });
    m_recovery = std::make_unique<RecoverySession>(DefaultRecoveryFolder());
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(RecoveryDelayMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, &MainWindow::KeepRecoveryCopy);
    // Scintilla tells that Undo reached the saved text only after the change itself.
    connect(Memo1, &SourceEditor::ModifiedMayHaveChanged, this, [this] {
        if (!Memo1->Modified()) DropRecoveryCopy();
    });
    FormCreate();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateLayout()
{
    setGeometry(WindowLeft, WindowTop, WindowWidth, WindowHeight);
    Memo1 = new SourceEditor;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    m_assistant = new EditorAssistant(*Memo1, m_options, this);
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Entries are one line of text each: measuring one stands for all, where measuring every
    // entry made choosing the first of a thousand take longer than assembling them.
    ListBox1->setUniformItemSizes(true);
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(SplitterHeight);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(Memo1);
    Splitter1->addWidget(ListBox1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({WindowHeight, ListBoxHeight});
    setCentralWidget(Splitter1);
    ShowErrorList(false);

    // A label rather than the bar's own message: hints would overwrite that.
    StatusBar1 = new QLabel;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1, 1);
    statusBar()->setSizeGripEnabled(false);
}

void MainWindow::FormCreate()
{
    ResetAssembler(m_assembler);
    // "NoName.asm" at start, "Noname.asm" after New: two spellings users see in the title
    // and the tests pin; do not unify them.
    m_assembler.SourceFileName = QStringLiteral("NoName.asm");
    m_options.IsrAddress = 256;
    m_options.ClockInterval = 1000;
    m_openDirectory.clear();
    if (QDir(StartDirectory).exists()) m_openDirectory = StartDirectory;
    m_activeLine = NoEditorLine;
    UpdateTitle();
    setFocusProxy(Memo1);
    Memo1->setFocus();
}

void MainWindow::SetCompanions(const CompanionWindows& companions) { m_companions = companions; }

void MainWindow::SetEmulatorRun(EmulatorRun* run) { m_emulatorRun = run ? run : &m_noRun; }

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // A Go run lives inside the event loop; left running, it would go on after the window.
    if (m_emulatorRun->Running()) m_emulatorRun->Stop();
    event->accept();
    emit ProgramEnds();
}

void MainWindow::UpdateTitle()
{
    setWindowTitle(ProgramName() + QStringLiteral(" (") + m_assembler.SourceFileName + QLatin1Char(')'));
}

void MainWindow::SetEmulatorEnabled(bool on)
{
    m_programReady = on;
    ShowEmulatorCommand();
}

void MainWindow::ShowEmulatorCommand() { Emulator1->setEnabled(m_programReady && !m_emulatorWindowOpen); }

void MainWindow::SetStatusText(const QString& text) { StatusBar1->setText(text); }

void MainWindow::ShowErrorList(bool on)
{
    ListBox1->setVisible(on);
    ListBox1->setEnabled(on);
    if (on) Splitter1->setSizes({Splitter1->height() - ListBoxHeight - SplitterHeight, ListBoxHeight});
}

void MainWindow::Memo1OnChange()
{
    // The error list and its markers stay until the next assembly, New or Open; the code
    // belongs to the old text and goes at once.
    SetEmulatorEnabled(false);
    q5::ForgetAssembly(m_assembler);
    SetStatusText(QString());
    Undo1->setEnabled(Memo1->CanUndo());
    Redo1->setEnabled(Memo1->CanRedo());
    if (Memo1->Modified()) m_recoveryTimer->start();
}

void MainWindow::Memo1MouseDown(int line)
{
    if (!Memo1->ReadOnly()) return;
    m_breakpointLine = line == m_breakpointLine ? NoEditorLine : line;
    emit BreakpointLineChanged(m_breakpointLine);
    Memo1->Repaint();
}

std::optional<QColor> MainWindow::GetLineColor(int line) const
{
    if (!Memo1->ReadOnly()) {
        const int entry = ListBox1->currentRow();
        const bool selected = entry >= 0 && ListBox1->item(entry)->isSelected();
        if (selected && entry < int(m_errorMarkers.size()) && Memo1->MarkerLine(m_errorMarkers[entry]) == line)
            return ErrorLineColor;
        return std::nullopt;
    }
    if (line == m_breakpointLine) return BreakpointLineColor;
    if (line == m_activeLine) return ActiveLineColor;
    if (line == m_historyLine) return HistoryLineColor;
    return std::nullopt;
}

void MainWindow::SetActiveLine(int line)
{
    m_activeLine = line;
    // The emulator passes a line past the end for an address without source: no mark then.
    if (line >= 1 && line <= Memo1->LineCount()) Memo1->MoveCaretToLine(line);
    Memo1->Repaint();
}

void MainWindow::ResetActiveLine()
{
    m_activeLine = NoEditorLine;
    Memo1->Repaint();
}

void MainWindow::SetHistoryLine(int line)
{
    m_historyLine = line;
    if (line >= 1 && line <= Memo1->LineCount()) Memo1->MoveCaretToLine(line);
    Memo1->Repaint();
}

void MainWindow::ResetHistoryLine()
{
    if (m_historyLine == NoEditorLine) return;
    m_historyLine = NoEditorLine;
    Memo1->Repaint();
}

void MainWindow::EmulatorWindowOpened()
{
    // Each opening starts without the clicked breakpoint; the further ones stay, on the
    // lines their marks moved to.
    m_breakpointLine = NoEditorLine;
    emit ExtraBreakpointsChanged(ExtraBreakpointLines());
    Memo1->SetReadOnly(true);
    Neu->setEnabled(false);
    Load1->setEnabled(false);
    m_emulatorWindowOpen = true;
    ShowEmulatorCommand();
}

void MainWindow::EmulatorWindowClosed()
{
    // Its line numbers would go stale once the text may change.
    if (m_breakpointList) m_breakpointList->close();
    ResetHistoryLine();
    Memo1->SetReadOnly(false);
    Neu->setEnabled(true);
    Load1->setEnabled(true);
    m_emulatorWindowOpen = false;
    ShowEmulatorCommand();
}

void MainWindow::OptionsChanged() { m_assistant->OptionsChanged(); }
