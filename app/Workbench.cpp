#include "app/Workbench.h"

Workbench::Workbench(UserDialogs& dialogs)
    : Form1(AssemblerState, Options, dialogs), Form3(Options, dialogs)
{
    Form1.SetCompanions({&Form3, &Emuform, &InfoForm});
    QObject::connect(&Emuform, &EmulatorPlaceholder::Opened, &Form1, &MainWindow::EmulatorWindowOpened);
    QObject::connect(&Emuform, &EmulatorPlaceholder::Closed, &Form1, &MainWindow::EmulatorWindowClosed);
}
