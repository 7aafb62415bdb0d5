// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BreakpointListDialog.h"
#include "app/MainWindow.h"

#include <QMenu>

#include <algorithm>

using namespace q5;

// Further breakpoints, besides the one line a plain click chooses: Ctrl+click, the gutter's
// menu and the list dialog, all only while the emulator window is open.

std::vector<int> MainWindow::ExtraBreakpointLines() const { return Memo1->BreakpointMarks(); }

void MainWindow::Memo1ControlMouseDown(int line) { ToggleExtraBreakpoint(line); }

// Works as the editor's gutter menu rule, set in the constructor. Returning early adds no entries
// of ours to the menu.
void MainWindow::FillGutterMenu(QMenu& menu, int line)
{
    if (!m_emulatorWindowOpen) return;
    const std::vector<int> lines = ExtraBreakpointLines();
    if (std::find(lines.cbegin(), lines.cend(), line) == lines.cend()) {
        QAction* set = menu.addAction(QStringLiteral("Weiteren Haltepunkt setzen"));
        set->setObjectName(QStringLiteral("SetBreakpoint"));
        // The line is captured by value because the action fires after this method has returned.
        // It had no mark when the menu was filled, so toggling sets one.
        connect(set, &QAction::triggered, this, [this, line] { ToggleExtraBreakpoint(line); });
    } else {
        QAction* remove = menu.addAction(QStringLiteral("Haltepunkt entfernen"));
        remove->setObjectName(QStringLiteral("RemoveBreakpoint"));
        connect(remove, &QAction::triggered, this, [this, line] { RemoveExtraBreakpoint(line); });
    }
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Alle Haltepunkte..."));
    all->setObjectName(QStringLiteral("AllBreakpoints"));
    connect(all, &QAction::triggered, this, &MainWindow::ShowBreakpointList);
}

// Changes to the further breakpoints made here all pass through this method. The editor's marks
// are the only record, so they are set first; the signal and the list then read them back instead
// of using the argument.
void MainWindow::SetExtraBreakpoints(const std::vector<int>& lines)
{
    Memo1->SetBreakpointMarks(lines);
    emit ExtraBreakpointsChanged(ExtraBreakpointLines());
    FillBreakpointList();
}

// With marks on 3 and 7, toggling 7 leaves 3, and toggling 5 passes on 3, 7, 5: the new line goes
// last, unsorted.
void MainWindow::ToggleExtraBreakpoint(int line)
{
    std::vector<int> lines = ExtraBreakpointLines();
    if (const auto it = std::find(lines.begin(), lines.end(), line); it != lines.end())
        lines.erase(it);
    else
        lines.push_back(line);
    SetExtraBreakpoints(lines);
}

// Unlike toggling, this never sets a mark: a line without one leaves the list as it was.
void MainWindow::RemoveExtraBreakpoint(int line)
{
    std::vector<int> lines = ExtraBreakpointLines();
    lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
    SetExtraBreakpoints(lines);
}

void MainWindow::ShowBreakpointList()
{
    // Connecting only when the dialog is made keeps one request from being handled twice after the
    // list has been opened again.
    if (!m_breakpointList) {
        m_breakpointList = new BreakpointListDialog(this);
        connect(m_breakpointList, &BreakpointListDialog::RemoveRequested, this, &MainWindow::RemoveExtraBreakpoint);
        connect(m_breakpointList, &BreakpointListDialog::RemoveAllRequested, this, [this] { SetExtraBreakpoints({}); });
    }
    FillBreakpointList();
    m_breakpointList->show();
    m_breakpointList->raise();
    m_breakpointList->activateWindow();
}

void MainWindow::FillBreakpointList()
{
    // SetExtraBreakpoints calls this on every change, also before the dialog was first asked for.
    if (!m_breakpointList) return;
    const QStringList text = Memo1->Lines();
    std::vector<BreakpointListDialog::Entry> entries;
    for (const int line : ExtraBreakpointLines()) entries.push_back({line, text.value(line - 1)});
    m_breakpointList->SetEntries(entries);
}
