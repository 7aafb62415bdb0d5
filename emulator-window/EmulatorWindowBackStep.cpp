#include "emulator-window/EmulatorWindow.h"

#include "emulator/BackStep.h"
#include "emulator/Machine.h"

#include <QPushButton>

using namespace q5;

// "Step back" and "Back to stop": the way back through the journal of executed instructions.

namespace {

const QString JournalEndText = QStringLiteral("Ältere Schritte sind nicht mehr gespeichert.");

}  // namespace

void EmulatorWindow::UpdateBackButtons()
{
    const bool on = m_machine.Stopped && m_runDepth == 0 && CanStepBack(m_machine);
    BackBut->setEnabled(on);
    BackStopBut->setEnabled(on);
    HistoryMoved();  // the history reads the same journal
}

void EmulatorWindow::ReportBackStep(BackStepResult result)
{
    UpdateBackButtons();
    // The step that used up the journal says so at once; the buttons are off from then on.
    const bool atEnd = result == BackStepResult::EndReached ||
        (result == BackStepResult::SteppedBack && !CanStepBack(m_machine) && m_machine.Journal.Truncated());
    if (atEnd) emit StatusText(JournalEndText);
}

void EmulatorWindow::BackButClick()
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    ReportBackStep(StepBack(m_machine));
    setFocus();  // so that F6 steps on back
}

void EmulatorWindow::BackStopButClick()
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    ReportBackStep(StepBackToPreviousStop(m_machine));
    setFocus();
}
