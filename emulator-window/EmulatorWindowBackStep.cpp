// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/EmulatorWindow.h"

#include "assembler/AddressLabels.h"
#include "emulator-window/EmulatorCase.h"
#include "emulator-window/HintList.h"
#include "emulator-window/InstructionHistoryWindow.h"
#include "emulator-window/MemoryGrid.h"
#include "emulator-window/RegisterGrid.h"
#include "emulator/InstructionHistory.h"
#include "emulator/Machine.h"

#include <QPushButton>

#include <algorithm>

using namespace q5;

// "Step back" and "Back to stop": travel on the timeline to any instruction since the
// opening. Hand edits and inputs are points on it, which a step back over them takes back.

namespace {

const QString BackTip = QStringLiteral("Den zuletzt ausgeführten Befehl zurücknehmen (F6)");
const QString BackStopTip = QStringLiteral("Den ganzen letzten Lauf oder Schritt zurücknehmen (Umschalt+F6)");
const QString RunningTip = QStringLiteral("Gesperrt, solange die Maschine läuft.");
const QString AtOpeningTip =
    QStringLiteral("Gesperrt: die Maschine steht beim Öffnen, davor gibt es nichts zurückzunehmen.");

QString TakenBackText(std::uint64_t count)
{
    if (count == 1) return QStringLiteral("1 Instruktion zurückgenommen");
    return QStringLiteral("%1 Instruktionen zurückgenommen").arg(count);
}

}  // namespace

void EmulatorWindow::UpdateBackButtons()
{
    const bool still = m_machine.Stopped && m_runDepth == 0;
    const bool on = still && m_timeline.Now() > m_timeline.Start();
    BackBut->setEnabled(on);
    BackStopBut->setEnabled(on);
    // A grey button says why, so nobody wonders where the steps went.
    const QString offTip = still ? AtOpeningTip : RunningTip;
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

void EmulatorWindow::Record(TimelineEventKind kind, Word target, Word value)
{
    // A hand edit starts the journal afresh; its rows are read before, while they still end
    // in the present state, and kept for the history. Never during a run, which goes
    // without the journal. After a run that left it missing it is built first, so that the
    // edit keeps the run's rows (once: the edit starts it afresh); if that fails, the rows
    // are not shown.
    const bool handEdit = HistoryBeforeEdits::IsHandEdit(kind);
    std::vector<HistoryEntry> before;
    if (handEdit && m_runDepth == 0) m_timeline.RefillJournal();
    if (handEdit && m_runDepth == 0 && !m_timeline.JournalMissing()) {
        const QStringList source = m_sourceLines ? m_sourceLines() : QStringList();
        const QHash<Word, QString> labels = m_symbols ? AddressLabels(*m_symbols, source) : QHash<Word, QString>();
        before = ReadHistory(m_machine, labels, InstructionHistoryWindow::MostRows);
        const std::uint64_t journalBegan = m_machine.Executed - m_machine.Journal.Position;
        for (HistoryEntry& entry : before) entry.Number += journalBegan;
    }
    const std::uint64_t editCount = m_machine.Executed;
    m_timeline.Record(kind, target, value);
    // An edit that changed nothing (a register that takes no typing) left the journal going.
    if (handEdit && m_machine.Journal.Position == 0) m_beforeEdits.Keep(editCount, kind, std::move(before));
    m_hints->Recorded(kind, target, value);
}

void EmulatorWindow::HandEdited() { UpdateBackButtons(); }

void EmulatorWindow::StepOrRunBegins()
{
    // Starts after this count belonged to a future this step or run may replace.
    const std::uint64_t now = m_timeline.Now();
    while (!m_runStarts.empty() && m_runStarts.back() >= now) m_runStarts.pop_back();
    m_runStarts.push_back(now);
    m_hints->RunBegins(m_timeline.End());
}

void EmulatorWindow::TravelTo(std::uint64_t target, std::uint64_t before)
{
    SetGridsGoingBack(true);
    m_timeline.Seek(target);
    SetGridsGoingBack(false);
    ReportBackStep(before);
}

void EmulatorWindow::ReportBackStep(std::uint64_t before)
{
    UpdateBackButtons();
    if (m_timeline.Now() < before) emit StatusText(TakenBackText(before - m_timeline.Now()));
    if (m_case) m_case->Travelled();
}

void EmulatorWindow::BackButClick()
{
    if (!m_machine.Stopped || m_runDepth > 0 || m_timeline.Now() == m_timeline.Start()) return;
    TravelTo(m_timeline.Now() - 1, m_timeline.Now());
    setFocus();  // so that F6 steps on back
}

void EmulatorWindow::BackStopButClick()
{
    if (!m_machine.Stopped || m_runDepth > 0 || m_timeline.Now() == m_timeline.Start()) return;
    const std::uint64_t now = m_timeline.Now();
    const auto after = std::lower_bound(m_runStarts.begin(), m_runStarts.end(), now);
    const std::uint64_t runStart = after == m_runStarts.begin() ? m_timeline.Start() : *(after - 1);
    // A breakpoint line on the way back stops it there, as it stops a run forward.
    SetGridsGoingBack(true);
    TravelTo(m_timeline.LastStopBetween(runStart, now).value_or(runStart), now);
    setFocus();
}
