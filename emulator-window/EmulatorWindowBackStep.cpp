#include "emulator-window/EmulatorWindow.h"

#include "emulator-window/MemoryGrid.h"
#include "emulator-window/RegisterGrid.h"
#include "emulator/BackStep.h"
#include "emulator/Machine.h"

#include <QPushButton>

using namespace q5;

// "Step back" and "Back to stop": the way back through the journal of executed instructions.

namespace {

const QString JournalEndText = QStringLiteral("Ältere Schritte sind nicht mehr gespeichert.");
const QString HandEditText =
    QStringLiteral("Handeingaben werden nicht zurückgenommen: die Aufzeichnung der Schritte beginnt hier neu.");
const QString BackTip = QStringLiteral("Den zuletzt ausgeführten Befehl zurücknehmen (F6)");
const QString BackStopTip = QStringLiteral("Den ganzen letzten Lauf oder Schritt zurücknehmen (Umschalt+F6)");
const QString RunningTip = QStringLiteral("Gesperrt, solange die Maschine läuft.");
const QString HandEditTip = QStringLiteral(
    "Gesperrt: seit der letzten Handeingabe wurde kein Befehl ausgeführt, und Handeingaben werden "
    "nicht zurückgenommen.");
const QString NothingRunTip = QStringLiteral("Gesperrt: seit dem Öffnen wurde noch kein Befehl ausgeführt.");

QString TakenBackText(std::uint64_t count)
{
    if (count == 1) return QStringLiteral("1 Instruktion zurückgenommen");
    return QStringLiteral("%1 Instruktionen zurückgenommen").arg(count);
}

}  // namespace

void EmulatorWindow::UpdateBackButtons()
{
    const bool still = m_machine.Stopped && m_runDepth == 0;
    const bool on = still && CanStepBack(m_machine);
    BackBut->setEnabled(on);
    BackStopBut->setEnabled(on);
    // A grey button says why, so nobody wonders where the steps went.
    QString offTip;
    if (!still)
        offTip = RunningTip;
    else if (m_machine.Journal.Truncated())
        offTip = JournalEndText;
    else
        offTip = m_journalFromHandEdit ? HandEditTip : NothingRunTip;
    BackBut->setToolTip(on ? BackTip : offTip);
    BackStopBut->setToolTip(on ? BackStopTip : offTip);
    ShowInterruptEnabled(m_machine.InterruptEnable);  // a kept request may have come or gone
    HistoryMoved();                                   // the history reads the same journal
}

void EmulatorWindow::FirstWritesFromHere()
{
    regis->FirstWrites().JournalRestarted();
    ROM->FirstWrites().JournalRestarted();
    RAM->FirstWrites().JournalRestarted();
}

void EmulatorWindow::SetGridsGoingBack(bool on)
{
    if (on) {
        regis->BeginGoingBack();
        ROM->BeginGoingBack();
        RAM->BeginGoingBack();
        return;
    }
    regis->EndGoingBack();
    ROM->EndGoingBack();
    RAM->EndGoingBack();
}

void EmulatorWindow::HandEdited()
{
    const bool couldStepBack = BackBut->isEnabled();
    if (!CanStepBack(m_machine)) {
        m_journalFromHandEdit = true;
        FirstWritesFromHere();
    }
    UpdateBackButtons();
    if (couldStepBack && !BackBut->isEnabled()) emit StatusText(HandEditText);
}

void EmulatorWindow::ReportBackStep(BackStepResult result, std::uint64_t positionBefore)
{
    UpdateBackButtons();
    // The step that used up the journal says so at once; the buttons are off from then on.
    const bool atEnd = result == BackStepResult::EndReached ||
        (result == BackStepResult::SteppedBack && !CanStepBack(m_machine) && m_machine.Journal.Truncated());
    if (atEnd)
        emit StatusText(JournalEndText);
    else if (m_machine.Journal.Position < positionBefore)
        emit StatusText(TakenBackText(positionBefore - m_machine.Journal.Position));
}

void EmulatorWindow::BackButClick()
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    const std::uint64_t before = m_machine.Journal.Position;
    SetGridsGoingBack(true);
    const BackStepResult result = StepBack(m_machine);
    SetGridsGoingBack(false);
    ReportBackStep(result, before);
    setFocus();  // so that F6 steps on back
}

void EmulatorWindow::BackStopButClick()
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    const std::uint64_t before = m_machine.Journal.Position;
    SetGridsGoingBack(true);
    const BackStepResult result = StepBackToPreviousStop(m_machine);
    SetGridsGoingBack(false);
    ReportBackStep(result, before);
    setFocus();
}
