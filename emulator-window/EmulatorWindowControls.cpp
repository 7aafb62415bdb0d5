// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/EmulatorWindow.h"

#include "emulator-window/EmulatorCase.h"
#include "emulator-window/HintList.h"
#include "emulator-window/InstructionHistoryWindow.h"
#include "emulator-window/MemoryGrid.h"
#include "emulator-window/RegisterGrid.h"
#include "emulator-window/RunInProgress.h"
#include "emulator-window/TerminalMemo.h"
#include "emulator/Carry.h"
#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "emulator/TerminalKeys.h"
#include "emulator/Watchpoints.h"
#include "options/OptionSet.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace q5;

// The run controls, the clock, the interrupt sources and the terminal's input.

namespace {

const QString ClockStartCaption = QStringLiteral("Start Clock");
const QString ClockStopCaption = QStringLiteral("Stop Clock");

}  // namespace

void EmulatorWindow::ReportWatchStop()
{
    if (m_machine.Watches.Hit) emit StatusText(DescribeWatchStop(m_machine, *m_machine.Watches.Hit));
}

void EmulatorWindow::Stop() { q5::Stop(m_machine); }

void EmulatorWindow::RunGo()
{
    {
        const RunInProgress running(*this);
        Run(m_machine);
    }
    // The blank before "Zahl" and the one after "=" only: the status bar's text as users know it.
    // A watchpoint's stop says which one instead.
    if (m_machine.Watches.Hit)
        ReportWatchStop();
    else if (m_machine.Options->StepBox)
        emit StatusText(QStringLiteral(" Zahl der Instruktionen= ") + QString::number(m_machine.InstructionCount));
    if (m_case) m_case->Stands();
}

void EmulatorWindow::goButClick()
{
    RunGo();
    // "Go" passes no keys on; once the run is over, F6 takes it back and F8 steps on.
    if (focusWidget() == goBut) setFocus();
}

void EmulatorWindow::Button2Click()
{
    StepOrRunBegins();
    if (m_case) m_case->BeforeStep();
    Step(m_machine);
    m_timeline.Work();  // a recorded future's inputs at this count, a snapshot when due
    UpdateBackButtons();
    ReportWatchStop();
    if (m_case) m_case->Stands();
    setFocus();
}

void EmulatorWindow::Button4Click() { q5::Stop(m_machine); }

void EmulatorWindow::Button6Click()
{
    if (m_case) m_case->BeforeStep();  // a step over anything but a JSR is a single step
    {
        const RunInProgress running(*this);
        StepOver(m_machine);
    }
    ReportWatchStop();
    if (m_case) m_case->Stands();
}

// F8, F7, F9 and F6 (Shift+F6), while the window or one of the buttons that pass keys on has
// the focus, and only while the machine stands still. F6 also from a grid that is not editing
// a cell: a student who has just looked a value up there expects to take the step back.
void EmulatorWindow::FormKeyDown(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    const bool passesKeys = focus == nullptr || focus == this || focus == Button2 || focus == Button4 ||
        focus == Button5 || focus == Button6 || focus == BackBut || focus == BackStopBut;
    const bool gridPassesBack = event->key() == Qt::Key_F6 && (focus == regis || focus == ROM || focus == RAM);
    if (!(passesKeys || gridPassesBack) || !FunctionKey(event->key(), event->modifiers())) event->ignore();
}

bool EmulatorWindow::FunctionKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_machine.Stopped) return false;
    switch (key) {
    case Qt::Key_F8: Button2Click(); break;
    case Qt::Key_F7:
        Button6Click();
        setFocus();
        break;
    case Qt::Key_F9: RunGo(); break;
    case Qt::Key_F6:
        if (modifiers.testFlag(Qt::ShiftModifier))
            BackStopButClick();
        else
            BackButClick();
        break;
    default: return false;
    }
    return true;
}

void EmulatorWindow::StopClock()
{
    Timer1->stop();
    m_clockSchedule.Stop();
    Button1->setText(ClockStartCaption);
    TellChecksWhatCanInterrupt();
}

void EmulatorWindow::TellChecksWhatCanInterrupt()
{
    if (m_case) return;  // the case's clock and keys, told at the opening
    InterruptSources sources;
    sources.ClockRunning = Timer1->isActive();
    sources.TerminalWritable = !ROBox->isChecked();
    m_hints->Checks().SetInterruptSources(sources);
}

void EmulatorWindow::Button3Click()
{
    StopClock();
    Button1->setEnabled(m_machine.Options->InterOPT);
    Record(TimelineEventKind::ResetPc);
    HandEdited();
}

void EmulatorWindow::IntButClick() { Record(TimelineEventKind::InterruptButton); }

void EmulatorWindow::Button1Click()
{
    // The interval is read at each start, so a changed option acts from the next start.
    Timer1->setInterval(std::max(1, m_machine.Options->ClockInterval));
    if (Timer1->isActive()) {
        StopClock();
        return;
    }
    m_clockSchedule.Start(Timer1->interval());
    Timer1->start();
    Button1->setText(ClockStopCaption);
    TellChecksWhatCanInterrupt();
}

// Qt's timer notices a tick between runs; during one, the run's slices end when it is due.
void EmulatorWindow::Timer1Timer() { m_clockSchedule.TickIfDue(); }

void EmulatorWindow::Button5Click()
{
    Record(TimelineEventKind::ClearDisp);
    HandEdited();
}

void EmulatorWindow::ErrswiClick() { m_machine.BreakOnError = !m_machine.BreakOnError; }

void EmulatorWindow::AnnimaClick() { m_machine.Animation = !m_machine.Animation; }

void EmulatorWindow::ROBoxClick()
{
    Terminal->SetWritable(!Terminal->Writable());
    TellChecksWhatCanInterrupt();
}

void EmulatorWindow::Label1Click()
{
    Record(TimelineEventKind::InvertCarry);
    HandEdited();
}

void EmulatorWindow::RAM_butClick()
{
    Record(TimelineEventKind::ClearRam);
    HandEdited();
}

void EmulatorWindow::MMUButClick()
{
    Record(TimelineEventKind::ClearMmu);
    HandEdited();
}

void EmulatorWindow::TerminalKeyDown(int key)
{
    if (Terminal->Writable() && (key == Qt::Key_Return || key == Qt::Key_Enter))
        Record(TimelineEventKind::TerminalKey, 0, EnterKeyCode);
}

void EmulatorWindow::TerminalKeyPress(char32_t character)
{
    const std::optional<std::uint8_t> code = KeyCodeOf(character);
    if (Terminal->Writable() && code) Record(TimelineEventKind::TerminalKey, 0, *code);
}

void EmulatorWindow::HistButClick()
{
    if (!m_history) {
        m_history = new InstructionHistoryWindow(m_machine, this);
        m_history->SetSymbols(m_symbols);
        m_history->SetSourceLines(m_sourceLines);
        m_history->SetOpeningCount([this] { return m_timeline.Start(); });
        m_history->SetRowsBeforeEdits(&m_beforeEdits);
        connect(m_history, &InstructionHistoryWindow::FunctionKeyPressed, this, &EmulatorWindow::FunctionKey);
        connect(m_history, &InstructionHistoryWindow::TravelRequested, this, &EmulatorWindow::TravelBack);
    }
    if (m_runDepth == 0) m_timeline.RefillJournal();
    m_history->Refresh();
    m_history->show();
    m_history->raise();
}

// With the back buttons, whenever the journal may have changed; only once the machine
// stands still: a nested run (a handler's) ends inside an outer one.
void EmulatorWindow::HistoryMoved()
{
    if (m_runDepth > 0) return;
    if (m_history && m_history->isVisible()) {
        m_timeline.RefillJournal();  // after a run, which went without it
        m_history->Refresh();
    }
    m_hints->MachineStands();  // the hints up to the new position, the checks off till the next run
}

void EmulatorWindow::HintButClick()
{
    m_hints->show();
    m_hints->raise();
}

void EmulatorWindow::TerminalMouseDown()
{
    if (Terminal->Writable()) Terminal->moveCursor(QTextCursor::End);
}
