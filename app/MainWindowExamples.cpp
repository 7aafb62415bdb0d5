// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExampleLocation.h"
#include "app/MainWindow.h"
#include "dialogs/UserDialogs.h"

// Datei → "Beispiel öffnen…": the file dialog in the installed examples' folder. An example
// opens like any file; its folder is read-only when installed, so "Speichern unter" keeps
// the student's changes.
void MainWindow::OpenExampleClick()
{
    const QString folder = BuiltExamplesFolder();
    if (folder.isEmpty()) {
        m_dialogs.Tell(this, QStringLiteral("Die Beispielprogramme sind nicht installiert."), MessageIcon::Error);
        return;
    }
    ForgetAssembly();
    if (!SaveChangesFirst()) return;
    const QString path =
        m_dialogs.ChooseFileToOpen(this, folder, QStringLiteral("Beispielprogramme (*.asm *.zsm);;alle (*)"));
    if (path.isEmpty()) return;
    OpenFile(path);
}
