// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindDialog.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/SourcePrinter.h"
#include "dialogs/UserDialogs.h"

#include <QPrinter>

using namespace q5;

// The edit, find and print commands and the commands that open the other windows.

namespace {

void Present(QWidget* window)
{
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void MainWindow::Cut1Click() { Memo1->Cut(); }
void MainWindow::Copy1Click() { Memo1->Copy(); }
void MainWindow::Paste1Click() { Memo1->Paste(); }
void MainWindow::Delete1Click() { Memo1->DeleteChar(); }
void MainWindow::Undo1Click() { Memo1->Undo(); }
void MainWindow::Redo1Click() { Memo1->Redo(); }

void MainWindow::Find1Click()
{
    Present(Finder);
    Finder->FocusFindText();
}

void MainWindow::FindNextClick()
{
    if (Finder->isVisible()) {
        FinderFind();
        return;
    }
    // A dialog shown and hidden again in one handler leaves some window managers without a
    // window for the keyboard: the dialog appears only when there is something to say.
    if (Memo1->FindText(Finder->FindText(), Finder->Options())) {
        GiveTheEditorTheKeyboard();
        return;
    }
    Find1Click();
    TellNotFound();
}

void MainWindow::FinderFind()
{
    if (Memo1->FindText(Finder->FindText(), Finder->Options())) {
        Finder->hide();
        GiveTheEditorTheKeyboard();
        return;
    }
    TellNotFound();
}

void MainWindow::TellNotFound()
{
    m_dialogs.Tell(Finder, QStringLiteral("Konnte \"") + Finder->FindText() + QStringLiteral("\" nicht finden."),
                   MessageIcon::Error);
}

void MainWindow::GiveTheEditorTheKeyboard()
{
    // Without a window manager nobody else hands the keyboard back from a hidden dialog.
    activateWindow();
    Memo1->setFocus();
}

void MainWindow::Print1Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // The page layout is laid down in device pixels of a 600 dpi printer.
    printer.setResolution(PrintLayout::PrintResolution);
    if (!m_dialogs.ChoosePrinter(this, printer)) return;
    if (!PrintSource(Memo1->Lines(), printer))
        m_dialogs.Tell(this, QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."), MessageIcon::Error);
}

void MainWindow::Optionen1Click() { Present(m_companions.Options); }

void MainWindow::Emulator1Click() { Present(m_companions.Emulator); }

void MainWindow::MenuInfoClick() { Present(m_companions.Info); }

void MainWindow::MenuHelpClick()
{
    // Made on first use: the manual is laid out only when someone reads it.
    if (!m_helpWindow) m_helpWindow = new HelpWindow(m_dialogs, this);
    m_helpWindow->ShowInFront();
}

void MainWindow::ShowManualSection(const QString& anchor)
{
    MenuHelpClick();
    m_helpWindow->ShowAnchor(anchor);
}
