// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/EmulatorWindow.h"

#include "dialogs/MessagesWindow.h"
#include "dialogs/UserDialogs.h"
#include "emulator-window/MemoryGrid.h"
#include "emulator-window/MmuGrid.h"
#include "emulator-window/RegisterGrid.h"
#include "emulator-window/SevenSegmentDisplay.h"
#include "emulator-window/TerminalMemo.h"
#include "emulator/Machine.h"
#include "options/OptionSet.h"

#include <QLabel>
#include <QPushButton>

using namespace q5;

// What the core reports. Each operation rewrites the one cell or control it concerns;
// the grids and the terminal show the change at the next turn of the event loop.

void EmulatorWindow::ShowRegister(int row) { regis->ShowRow(row); }

void EmulatorWindow::ShowStackPointer() { regis->ShowRow(SpRow); }

void EmulatorWindow::ShowEpc() { regis->ShowRow(EpcRow); }

// The argument is not used here. The IR row follows only while Animation is on; the PC row is
// rewritten in either case.
void EmulatorWindow::RefreshAfterStep(bool)
{
    regis->ShowRow(PcRow);
    if (m_machine.Animation) regis->ShowRow(IrRow);
}

void EmulatorWindow::ShowCarry() { carrylab->setText(m_machine.Carry ? QStringLiteral("1") : QStringLiteral("0")); }

void EmulatorWindow::ShowPcReset() { regis->ShowPcReset(); }

void EmulatorWindow::ShowCarryUnknown() { carrylab->setText(QStringLiteral("????")); }

void EmulatorWindow::MarkMoved(MarkKind kind, std::int32_t from, std::int32_t to)
{
    // An unmoved mark needs no repaint. Otherwise both cells do: the old one to lose the mark, the
    // new one to gain it.
    if (from == to) return;
    // Every kind other than RomRead belongs to the RAM grid.
    MemoryGrid* grid = kind == MarkKind::RomRead ? ROM : RAM;
    grid->RepaintMark(from);
    grid->RepaintMark(to);
}

void EmulatorWindow::NoteWrite(Word address, Word value)
{
    (address >= RamStart ? RAM : ROM)->ShowWord(address, value);
}

// Through the timeline, so that a Clear RAM replayed on the way forward empties them too.
void EmulatorWindow::RamCleared() { RAM->ClearLowerWindow(); }

void EmulatorWindow::ShowMmuRegister(int index) { MMUGrid->ShowRegister(index); }

void EmulatorWindow::SetGridsEditable(bool on)
{
    // The list names the base type because the grids differ in class. The MMU grid is not switched
    // here.
    for (WordGrid* grid : std::initializer_list<WordGrid*>{regis, ROM, RAM}) grid->SetEditable(on);
}

void EmulatorWindow::PaintDisplay() { m_display->ValueChanged(); }

void EmulatorWindow::TerminalCleared() { Terminal->Cleared(); }

void EmulatorWindow::TerminalLineChanged(int index) { Terminal->LineChanged(index); }

void EmulatorWindow::TerminalLinesDropped(int count) { Terminal->LinesDropped(count); }

// The count is not needed, since the memo is reloaded as a whole.
void EmulatorWindow::TerminalLinesRemoved(int) { Terminal->Reload(); }

void EmulatorWindow::TerminalRestored() { Terminal->Reload(); }

// After a back-step the journal may hold a request that arrives again before the next
// instruction and turns the enable off; the button shows that state already, so that it does
// not offer a click the machine is about to refuse.
void EmulatorWindow::ShowInterruptEnabled(bool on)
{
    const UndoJournal& journal = m_machine.Journal;
    IntBut->setEnabled(on && journal.NextReplay != journal.Position);
}

void EmulatorWindow::SetStepButtonsEnabled(bool on)
{
    Button2->setEnabled(on);
    Button6->setEnabled(on);
}

void EmulatorWindow::ShowMessagesWindow()
{
    if (m_messages && !m_messages->isVisible()) m_messages->show();
}

void EmulatorWindow::MessageAdded(const QString& line)
{
    if (m_messages) m_messages->AddLine(line);
}

void EmulatorWindow::MessagesRemoved(int oldestCount)
{
    if (m_messages) m_messages->RemoveOldest(oldestCount);
}

void EmulatorWindow::MessagesRestored()
{
    // Hands over the machine's complete list of lines, not just a difference.
    if (m_messages)
        m_messages->ShowLines(QStringList(m_machine.Messages.Lines.begin(), m_machine.Messages.Lines.end()));
}

void EmulatorWindow::ShowMessageBox(const QString& text) { m_dialogs.Tell(this, text, MessageIcon::None); }

void EmulatorWindow::BringMessagesToFront()
{
    if (m_messages) m_messages->ShowInFront();
}
