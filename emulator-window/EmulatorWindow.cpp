// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/EmulatorWindow.h"

#include "emulator-window/EmulatorCase.h"
#include "emulator-window/HintList.h"
#include "emulator-window/InstructionHistoryWindow.h"
#include "emulator-window/MemoryGrid.h"
#include "emulator-window/MmuGrid.h"
#include "emulator-window/RegisterGrid.h"
#include "emulator-window/SevenSegmentDisplay.h"
#include "emulator-window/TerminalMemo.h"
#include "emulator-window/WatchAddressDialog.h"
#include "emulator-window/WatchListDialog.h"
#include "emulator/BackStep.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "options/OptionSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

using namespace q5;

namespace {

// The width leaves 3 pixels free right of the MMU grid, as on the left of the register grid: the
// MMU grid ends at 903 + 120 = 1023. Moving or widening a grid in CreateControls means working
// this out again.
constexpr int ClientWidth = 1026;
constexpr int ClientHeight = 650;
constexpr int LabelGap = 12;  // "Carry= " below the register grid

// The parent owns the button and deletes it, so callers keep the plain pointer without freeing it.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect place, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->setChecked(checked);
    return box;
}

}  // namespace

// Members are built in the order the header declares them, not the order of this list: m_recording
// takes m_timeline and m_inputs, and m_inputs takes m_pump, so these must stay declared before it.
// The machine, the code list and the dialogs are kept as references and must outlive the window.
EmulatorWindow::EmulatorWindow(Machine& machine, const CodeList& code, UserDialogs& dialogs)
    : QWidget(nullptr, Qt::Window), m_machine(machine), m_code(code), m_dialogs(dialogs), m_timeline(machine),
      m_inputs(machine, m_pump), m_recording(machine, m_timeline, m_inputs),
      m_clockSchedule([this] { Record(TimelineEventKind::ClockTick); })
{
    setObjectName(QStringLiteral("Emuform"));
    setWindowTitle(QStringLiteral("Emulator"));
    setFixedSize(ClientWidth, ClientHeight);
    // The whole window in the colour of a button face, the display's background too.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);  // "step" hands the focus to the window for F7, F8, F9
    // FormCreate below fills the grids and reads the Animation box, so the controls have to exist
    // before it and before the machine gets its View.
    CreateControls();
    m_machine.View = this;
    // The machine sees the outermost pump of a chain: m_recording works on m_inputs, which works
    // on m_pump and, while a test case is open, on the case's pump too.
    m_machine.Pump = &m_recording;
    m_pump.FollowClock(&m_clockSchedule);
    FormCreate();
    m_timeline.Begin();  // an input before the first opening has a timeline to go to
}

EmulatorWindow::~EmulatorWindow() = default;

void EmulatorWindow::CreateControls()
{
    regis = new RegisterGrid(m_machine, m_dialogs, this);
    // The four grids stand side by side with 6 pixels between them: this one ends at 3 + 120 =
    // 123, the ROM grid runs from 129 to 510, the RAM grid from 516 to 897, and the MMU grid
    // begins at 903.
    regis->setGeometry(3, 8, 120, 340);
    ROM = new MemoryGrid(MemoryGrid::Half::Rom, m_machine, m_dialogs, this);
    ROM->setGeometry(129, 8, 381, 400);
    RAM = new MemoryGrid(MemoryGrid::Half::Ram, m_machine, m_dialogs, this);
    RAM->setGeometry(516, 8, 381, 400);
    // A watchpoint set or removed in one grid may recolour cells of all three.
    for (WordGrid* grid : std::initializer_list<WordGrid*>{regis, ROM, RAM}) {
        connect(grid, &WordGrid::BackgroundsChanged, this, &EmulatorWindow::WatchesChanged);
        connect(grid, &WordGrid::WatchByAddressRequested, this, &EmulatorWindow::OpenWatchByAddress);
        connect(grid, &WordGrid::WatchListRequested, this, &EmulatorWindow::OpenWatchList);
        connect(grid, &WordGrid::WhoWroteRequested, this, &EmulatorWindow::WhoWroteIt);
        connect(grid, &WordGrid::BackToBreakpointRequested, this, &EmulatorWindow::BackToBreakpoint);
    }
    MMUGrid = new MmuGrid(m_machine, this);
    MMUGrid->setGeometry(903, 8, 120, 325);
    MMUBut = MakeButton(this, "MMUBut", QStringLiteral("Clear MMU"), {903, 345, 86, 25});

    Label1 = new QLabel(QStringLiteral("Carry= "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    carrylab = new QLabel(QStringLiteral("????"), this);
    carrylab->setObjectName(QStringLiteral("carrylab"));
    // A QLabel has no clicked signal, so eventFilter catches the mouse presses on both labels.
    for (QLabel* label : {Label1, carrylab}) label->installEventFilter(this);
    PlaceCarryLabels();

    Button3 = MakeButton(this, "Button3", QStringLiteral("PC = 0"), {129, 420, 61, 25});
    HistBut = MakeButton(this, "HistBut", QStringLiteral("History"), {196, 420, 70, 25});
    HintBut = MakeButton(this, "HintBut", QStringLiteral("Hinweise"), {129, 451, 137, 25});
    m_hints = new HintList(m_machine, this);
    connect(m_hints, &HintList::CountChanged, this, [this](int count) {
        HintBut->setText(count == 0 ? QStringLiteral("Hinweise") : QStringLiteral("Hinweise (%1)").arg(count));
    });
    connect(m_hints, &HintList::ManualSectionRequested, this, &EmulatorWindow::ManualSectionRequested);
    connect(m_hints, &HintList::FunctionKeyPressed, this, &EmulatorWindow::FunctionKey);
    Terminal = new TerminalMemo(m_machine.Terminal, this);
    Terminal->setGeometry(313, 420, 400, 180);
    RAM_but = MakeButton(this, "RAM_but", QStringLiteral("Clear RAM"), {719, 420, 82, 25});
    m_display = new SevenSegmentDisplay(m_machine.DisplayValue, this);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the button covers rows
    // 420 to 444, and the display starts at 444 + 1 + 6 = 451, which leaves a gap of 6.
    m_display->move(RAM_but->x(), RAM_but->geometry().bottom() + 1 + 6);

    goBut = MakeButton(this, "goBut", QStringLiteral("Go"), {22, 544, 50, 25});
    Button2 = MakeButton(this, "Button2", QStringLiteral("step"), {78, 544, 75, 25});
    Button4 = MakeButton(this, "Button4", QStringLiteral("Stop"), {22, 575, 50, 25});
    Button6 = MakeButton(this, "Button6", QStringLiteral("Step over"), {78, 575, 75, 25});
    BackBut = MakeButton(this, "BackBut", QStringLiteral("Step back"), {159, 544, 75, 25});
    BackStopBut = MakeButton(this, "BackStopBut", QStringLiteral("Back to stop"), {159, 575, 90, 25});
    // Both stay off until UpdateBackButtons finds the timeline past its start.
    BackBut->setEnabled(false);
    BackStopBut->setEnabled(false);
    Errswi = MakeCheckBox(this, "Errswi", QStringLiteral("Break on error"), {22, 609, 120, 19}, false);
    IntBut = MakeButton(this, "IntBut", QStringLiteral("Interrupt"), {313, 606, 72, 25});
    Button1 = MakeButton(this, "Button1", QStringLiteral("Start Clock"), {391, 606, 83, 25});
    Button1->setEnabled(false);
    // "Clear Disp" clears the terminal, not the seven-segment display; users know the button
    // by this caption, so it stays.
    Button5 = MakeButton(this, "Button5", QStringLiteral("Clear Disp"), {480, 606, 79, 25});
    ROBox = MakeCheckBox(this, "ROBox", QStringLiteral("RO?"), {565, 609, 45, 19}, true);
    Annima = MakeCheckBox(this, "Annima", QStringLiteral("Animation"), {612, 609, 90, 19}, true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Qt's default coarse timer may be off by about five percent of its interval; the precise type
    // aims at milliseconds.
    Timer1->setTimerType(Qt::PreciseTimer);

    const QList<QWidget*> focusOrder = {Button2, goBut,       Button4, Button5, RAM,     regis,  ROM,    Button6,
                                        BackBut, BackStopBut, IntBut,  RAM_but, MMUGrid, MMUBut, Errswi, Terminal,
                                        Button1, Annima,      Button3, HistBut, HintBut, ROBox};
    // Each call links a widget to the one before it, so the pairs must be set in list order, and
    // the loop starts at 1 because the first widget has no predecessor.
    for (qsizetype i = 1; i < focusOrder.size(); ++i) setTabOrder(focusOrder[i - 1], focusOrder[i]);

    connect(RAM_but, &QPushButton::clicked, this, &EmulatorWindow::RAM_butClick);
    connect(MMUBut, &QPushButton::clicked, this, &EmulatorWindow::MMUButClick);
    // The boxes are connected by clicked, which setChecked does not send. FormShow can therefore
    // reset "RO?" and "Break on error" without running their handlers.
    connect(Annima, &QCheckBox::clicked, this, &EmulatorWindow::AnnimaClick);
    connect(ROBox, &QCheckBox::clicked, this, &EmulatorWindow::ROBoxClick);
    connect(Button2, &QPushButton::clicked, this, &EmulatorWindow::Button2Click);
    connect(goBut, &QPushButton::clicked, this, &EmulatorWindow::goButClick);
    connect(Button4, &QPushButton::clicked, this, &EmulatorWindow::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &EmulatorWindow::Button6Click);
    connect(BackBut, &QPushButton::clicked, this, &EmulatorWindow::BackButClick);
    connect(BackStopBut, &QPushButton::clicked, this, &EmulatorWindow::BackStopButClick);
    // The grids' edits reach the machine as points on the timeline.
    const auto typedWord = [this](Word address, Word value) { Record(TimelineEventKind::MemoryWord, address, value); };
    ROM->SetWriter(typedWord);
    RAM->SetWriter(typedWord);
    // The target of a RegisterRow event is a row of the grid, whereas that of a MemoryWord event
    // is an address.
    regis->SetWriter([this](Word row, Word value) { Record(TimelineEventKind::RegisterRow, row, value); });
    // A run's batch counts its instructions only at its end, so a value a run shows is
    // known from just after the run began: travelling back into the run may show it early,
    // never show a written cell unwritten.
    const auto writeCount = [this] { return m_runDepth > 0 ? m_runStarts.back() + 1 : m_machine.Executed; };
    // With a run begun at count 100, a value shown during it is noted as known from 101, even if
    // the run ends at 5000. Since the lambda reads m_runStarts.back() while m_runDepth is above 0,
    // the start must be pushed before the depth rises.
    for (auto* grid : {ROM, RAM}) grid->SetWriteCount(writeCount);
    regis->SetWriteCount(writeCount);
    // When the timeline drops what lay after `now`, the grids' first writes and the history rows
    // kept from before hand edits have to drop it as well, or they would speak of instructions
    // that are no longer on it.
    m_timeline.SetFutureDropped([this](std::uint64_t now) {
        for (FirstValues* values : {&regis->FirstWrites(), &ROM->FirstWrites(), &RAM->FirstWrites()})
            values->FutureDropped(now);
        m_beforeEdits.FutureDropped(now);
    });
    // After the grids' own handlers, which hand the edit to the machine.
    for (WordGrid* grid : std::initializer_list<WordGrid*>{regis, ROM, RAM})
        connect(grid, &WordGrid::CellCommitted, this, &EmulatorWindow::HandEdited);
    connect(Button3, &QPushButton::clicked, this, &EmulatorWindow::Button3Click);
    connect(HistBut, &QPushButton::clicked, this, &EmulatorWindow::HistButClick);
    connect(HintBut, &QPushButton::clicked, this, &EmulatorWindow::HintButClick);
    connect(IntBut, &QPushButton::clicked, this, &EmulatorWindow::IntButClick);
    connect(Button1, &QPushButton::clicked, this, &EmulatorWindow::Button1Click);
    connect(Timer1, &QTimer::timeout, this, &EmulatorWindow::Timer1Timer);
    connect(Button5, &QPushButton::clicked, this, &EmulatorWindow::Button5Click);
    connect(Errswi, &QCheckBox::clicked, this, &EmulatorWindow::ErrswiClick);
    connect(Terminal, &TerminalMemo::KeyDown, this, &EmulatorWindow::TerminalKeyDown);
    connect(Terminal, &TerminalMemo::KeyPress, this, &EmulatorWindow::TerminalKeyPress);
    connect(Terminal, &TerminalMemo::MouseDown, this, &EmulatorWindow::TerminalMouseDown);
}

void EmulatorWindow::PlaceCarryLabels()
{
    // Both labels take the size of their text first, because the positions below are worked out
    // from their widths and heights.
    Label1->adjustSize();
    carrylab->adjustSize();
    // The grid covers rows 8 to 347, so the label's top is at 347 + 1 + 12 = 360.
    Label1->move(9, regis->geometry().bottom() + 1 + LabelGap);
    carrylab->move(Label1->geometry().right() + 2, Label1->y() + (Label1->height() - carrylab->height()) / 2);
}

void EmulatorWindow::SetEditor(SourceLineMarks* editor) { m_machine.Editor = editor; }

void EmulatorWindow::SetMessagesWindow(MessagesWindow* messages) { m_messages = messages; }

void EmulatorWindow::SetSymbols(const SymbolTable* symbols)
{
    // The pointer is kept although the history window may not exist yet: that window is made
    // later, and Record reads the labels from the table at a hand edit. Null is allowed and gives
    // rows without labels.
    m_symbols = symbols;
    if (m_history) m_history->SetSymbols(symbols);
}

void EmulatorWindow::SetSourceLines(std::function<QStringList()> lines)
{
    m_sourceLines = std::move(lines);
    if (m_history) m_history->SetSourceLines(m_sourceLines);
}

void EmulatorWindow::SetBreakpointLine(int line) { m_machine.BreakpointLine = line; }

void EmulatorWindow::MessagesCleared()
{
    // A point on the timeline, so that a travel back over it shows the lines again.
    Record(TimelineEventKind::ClearMessages);
    // The recorded point can be the first one after the opening, and then there is something to
    // take back, so the back buttons are updated.
    HandEdited();
}

void EmulatorWindow::SetExtraBreakpoints(const std::vector<int>& lines) { m_machine.ExtraBreakpoints.SetLines(lines); }

// The window's part of the creation fill; the machine's part is in the core's opening.
void EmulatorWindow::FormCreate()
{
    ROM->FillAddresses();
    RAM->FillAddresses();
    MMUGrid->FillPageNumbers();
    CreationFill(m_machine);
    // This has to be set before FormShow opens the emulator, because the loaded words reach the
    // grids only while Animation is on.
    m_machine.Animation = Annima->isChecked();
}

void EmulatorWindow::FormShow()
{
    FormCreate();
    ROBox->setChecked(true);
    Terminal->SetWritable(false);
    emit Opened();
    // A case's clock is the case's own.
    Button1->setEnabled(m_machine.Options->InterOPT && !m_case);
    Errswi->setChecked(false);
    // ExtendedOps is read through its pointer at each opening, since OpenCase may have pointed it
    // at the test case's setting.
    regis->Reset(*m_machine.ExtendedOps);
    // The label is sized for its text, so "????" must be in place before: a use that
    // ended with "0" or "1" left it one digit wide.
    carrylab->setText(QStringLiteral("????"));
    PlaceCarryLabels();
    MMUGrid->setEnabled(m_machine.Options->MMUopt);
    MMUBut->setEnabled(m_machine.Options->MMUopt);
    // Resets the run state and the interrupt enable, loads the image (its words reach
    // the grids while Animation is on) and marks the line of address 0.
    OpenEmulator(m_machine, m_case ? m_case->Code() : m_code);
    WatchesChanged();  // the opening removed them
    // The case sets its start values after the image is loaded, so that loading cannot overwrite
    // them, and before the journal and the timeline begin, so that they are no step to take back.
    // Without a case, null leaves the window's own pump alone in the chain.
    m_inputs.Follow(m_case ? &m_case->Opened(m_machine, m_timeline) : nullptr);
    // The box is read back from the machine, which the opening and the case have had in hand since
    // the box was cleared above.
    Errswi->setChecked(m_machine.BreakOnError);
    // After the opening's own changes, which are no step to take back.
    StartJournal(m_machine);
    m_timeline.Begin();
    m_beforeEdits.Clear();
    // The checks must have begun before they are told anything. The case speaks after the window,
    // so its word on what can end a wait is the later one.
    m_hints->Begin();
    TellChecksWhatCanInterrupt();
    if (m_case) m_case->ChecksBegun(m_hints->Checks());
    // These counts belong to the previous opening; left in place, they would send "Back to stop"
    // to a count that means nothing on the new timeline.
    m_runStarts.clear();
    FirstWritesFromHere();
    UpdateBackButtons();
    activateWindow();
    goBut->setFocus();
}

void EmulatorWindow::WatchesChanged()
{
    // A scroll area paints its cells in the viewport, so the update has to go there and not to the
    // grid itself.
    for (WordGrid* grid : std::initializer_list<WordGrid*>{regis, ROM, RAM}) grid->viewport()->update();
    if (m_watchList) m_watchList->Refresh();
}

void EmulatorWindow::OpenWatchByAddress()
{
    // open() returns at once while the dialog is still on screen, so the dialog lives on the heap
    // and deletes itself when closed. Each request makes a new one.
    auto* dialog = new WatchAddressDialog(m_machine, m_symbols, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &WatchAddressDialog::WatchesChanged, this, &EmulatorWindow::WatchesChanged);
    dialog->open();
}

void EmulatorWindow::OpenWatchList()
{
    // Unlike the address dialog, the list is made once and reused. It is refreshed before each
    // showing, and raise() brings it forward if it was already open behind another window.
    if (!m_watchList) {
        m_watchList = new WatchListDialog(m_machine, this);
        connect(m_watchList, &WatchListDialog::WatchesChanged, this, &EmulatorWindow::WatchesChanged);
    }
    m_watchList->Refresh();
    m_watchList->show();
    m_watchList->raise();
}

void EmulatorWindow::FormClose()
{
    // The clock stops first, so that no tick is recorded on a machine that is being closed.
    StopClock();
    CloseEmulator(m_machine);
    if (m_history) m_history->hide();
    m_hints->End();
    if (m_watchList) m_watchList->hide();
    if (m_case) {
        // The case's pump leaves the chain before the case hears Closed, after which the case need
        // not exist any more. m_case is already null while Closed runs.
        m_inputs.Follow(nullptr);
        std::exchange(m_case, nullptr)->Closed();
        m_machine.Options = m_ownOptions;
        m_machine.ExtendedOps = m_ownExtendedOps;
    }
    emit Closed();
    // This reads the options after the workbench's own are back, so a closed case's InterOPT does
    // not decide whether the clock can be started.
    Button1->setEnabled(m_machine.Options->InterOPT);
}

bool EmulatorWindow::OpenCase(EmulatorCase& testCase)
{
    if (Running()) return false;
    // close() runs FormClose before it returns, which puts the workbench's options back if another
    // case was open. Otherwise the exchanges below would save the former case's settings as the
    // workbench's own.
    if (m_open) close();
    m_case = &testCase;
    m_ownOptions = std::exchange(m_machine.Options, &testCase.Options());
    m_ownExtendedOps = std::exchange(m_machine.ExtendedOps, &testCase.ExtendedOps());
    // show() leads straight to showEvent and FormShow, so the case and its options must be in
    // place by now.
    show();
    raise();
    activateWindow();
    return true;
}

void EmulatorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_open) return;
    m_open = true;
    FormShow();
}

void EmulatorWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // FormClose runs once for each opening; a close event to a window that is not open must not
    // end the machine's use a second time.
    if (!m_open) return;
    m_open = false;
    FormClose();
}

// Keys arrive here when the window has the focus, or when the focused control leaves them
// unhandled and Qt passes them up to its parent.
void EmulatorWindow::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

bool EmulatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A press of any mouse button on either label counts. The second press of a double click comes
    // as MouseButtonDblClick, so a double click calls Label1Click once.
    if ((watched == Label1 || watched == carrylab) && event->type() == QEvent::MouseButtonPress) {
        Label1Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
