// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "assembler/AssembleCommand.h"
#include "assembler/Assembler.h"
#include "dialogs/UserDialogs.h"
#include "files/FileErrors.h"
#include "options/OptionSet.h"

#include <QAction>
#include <QListWidget>
#include <QSignalBlocker>

using namespace q5;

// The assemble command as the window shows it: the core does the work, the window shows
// the status text, the error list with one gutter marker per entry, and the emulator command.

void MainWindow::MenuAssembleClick()
{
    // The core empties the code image first: whatever the outcome, the emulator may only be
    // offered again by a clean assembly.
    SetEmulatorEnabled(false);
    ClearErrors();
    const AssembleOutcome outcome = AssembleSource(m_assembler, Memo1->Lines(), m_options);

    if (outcome.Pass1Aborted) {
        m_dialogs.Tell(this, Pass1AbortMessage, MessageIcon::None);
    } else {
        if (outcome.Pass2Ran) SetStatusText(outcome.StatusText);
        if (outcome.EmulatorOffered) {
            ShowErrorList(false);
            SetEmulatorEnabled(true);
        }
        if (!outcome.FileError.isEmpty()) {
            m_dialogs.Tell(this, GermanSystemMessage(outcome.FileError), MessageIcon::Error);
            return;
        }
    }
    if (!m_assembler.HasErrors()) return;

    ShowErrorList(true);
    SetEmulatorEnabled(false);
    for (const ErrorEntry& entry : m_assembler.Errors.Entries) ReportError(entry);
    {
        // Only the user's choice of an entry moves the caret; the first entry is merely shown.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    Memo1->Repaint();
}

void MainWindow::ClearErrors()
{
    Memo1->DeleteErrorMarkers();
    m_errorMarkers.clear();
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    m_assembler.Errors.Clear();
    Memo1->Repaint();
}

void MainWindow::ReportError(const ErrorEntry& entry)
{
    m_errorMarkers.push_back(Memo1->AddErrorMarker(entry.Line));
    ListBox1->addItem(ErrorEntryText(entry));
}

void MainWindow::ListBox1SelectionChange()
{
    const int entry = ListBox1->currentRow();
    if (entry < 0 || entry >= int(m_errorMarkers.size()) || !ListBox1->item(entry)->isSelected()) return;
    // The marker knows where its line went since the assembly; the entry's number does not.
    const int line = Memo1->MarkerLine(m_errorMarkers[entry]);
    if (line > 0) Memo1->MoveCaretToLine(line);
    Memo1->Repaint();
}
