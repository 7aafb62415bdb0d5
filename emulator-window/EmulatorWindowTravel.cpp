// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/EmulatorWindow.h"

#include "emulator/Machine.h"
#include "emulator/Memory.h"

#include <algorithm>
#include <utility>

using namespace q5;

// The travels beyond the back buttons: the history's double click, "Wer hat das
// geschrieben?" and "Rückwärts bis Haltepunkt".

namespace {

const QString NoWriterText = QStringLiteral("Diesen Wert hat seit dem Öffnen keine Instruktion geschrieben.");
const QString HandEditText = QStringLiteral("Dieser Wert wurde von Hand eingegeben.");
const QString NoBreakpointText = QStringLiteral("Vorher wurde kein Haltepunkt und kein Watchpoint erreicht.");

QString WriterText(const Machine& machine)
{
    return QStringLiteral("Geschrieben von der Instruktion bei 0x%1 (Zeile %2)")
        .arg(machine.PC, 4, 16, QLatin1Char('0'))
        .arg(machine.AddressLines[machine.PC]);
}

}  // namespace

bool EmulatorWindow::HandEditedSince(WatchTarget target, std::uint64_t count) const
{
    for (const TimelineEvent& event : m_timeline.Events()) {
        if (event.At < count || event.At > m_timeline.Now()) continue;
        const auto kind = event.KindOf();
        if (target.IsRegister ? kind == TimelineEventKind::RegisterRow && event.Target == target.Where
                              : (kind == TimelineEventKind::MemoryWord && MemoryWatch(event.Target) == target) ||
                    (kind == TimelineEventKind::ClearRam && target.Where >= RamStart))
            return true;
    }
    return false;
}

void EmulatorWindow::WhoWroteIt(WatchTarget target)
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    // The search is a run with this one write watch and no breakpoint line; the user's own
    // come back afterwards.
    Watchpoints watches = std::exchange(m_machine.Watches, Watchpoints{});
    const std::int32_t line = std::exchange(m_machine.BreakpointLine, NoEditorLine);
    const Breakpoints extra = std::exchange(m_machine.ExtraBreakpoints, Breakpoints{});
    SetWatch(m_machine, target, WatchWrite);
    const std::uint64_t now = m_timeline.Now();
    SetGridsGoingBack(true);
    const std::optional<std::uint64_t> written = m_timeline.LastStopBetween(m_timeline.Start(), now, true);
    SetGridsGoingBack(false);
    m_machine.Watches = std::move(watches);
    m_machine.BreakpointLine = line;
    m_machine.ExtraBreakpoints = extra;
    if (HandEditedSince(target, written ? *written + 1 : m_timeline.Start())) {
        TravelTo(now, now);  // the search left the machine at its write
        emit StatusText(HandEditText);
        return;
    }
    if (!written) {
        emit StatusText(NoWriterText);
        return;
    }
    // Before the writing instruction, its line marked: one step shows the write.
    TravelTo(*written, now);
    emit StatusText(WriterText(m_machine));
}

void EmulatorWindow::TravelBack(std::uint64_t instructions)
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    const std::uint64_t now = m_timeline.Now();
    TravelTo(now - std::min(instructions, now - m_timeline.Start()), now);
}

void EmulatorWindow::BackToBreakpoint()
{
    if (!m_machine.Stopped || m_runDepth > 0) return;
    const std::uint64_t now = m_timeline.Now();
    SetGridsGoingBack(true);
    const std::optional<std::uint64_t> stop = m_timeline.LastStopBetween(m_timeline.Start(), now);
    SetGridsGoingBack(false);
    if (!stop) {  // the machine stands where it stood
        emit StatusText(NoBreakpointText);
        return;
    }
    TravelTo(*stop, now);
}
