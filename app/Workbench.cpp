// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Workbench.h"

using namespace q5;

// Builds the windows around one assembler state, one option set and one machine, then connects
// them once all of them exist. Members are initialised in the order the header declares them, so
// the machine is already made when *MachineState is handed to the emulator window. Afterwards the
// windows talk through signals: the emulator reports opening, closing and status texts to the main
// window, which sends its breakpoints back.
Workbench::Workbench(UserDialogs& dialogs)
    : Form1(AssemblerState, Options, dialogs), Form3(Options, dialogs),
      MachineState(std::make_unique<Machine>(Options, AssemblerState.ExtendedOps)),
      Emuform(*MachineState, AssemblerState.Code, dialogs),
      // The emulator's errors belong to its window and are listed in front of it.
      mQ5Form(&Emuform)
{
    Form1.SetCompanions({&Form3, &Emuform, &InfoForm});
    Form1.SetEmulatorRun(&Emuform);
    Form1.SetCaseOpener([this](EmulatorCase& testCase) { return Emuform.OpenCase(testCase); });
    Emuform.SetEditor(&Form1);
    Emuform.SetMessagesWindow(&mQ5Form);
    Emuform.SetSymbols(&AssemblerState.Symbols);
    // Called for the lines when they are needed, so the emulator gets the editor's present text
    // and not a copy from program start.
    Emuform.SetSourceLines([this] { return Form1.Editor()->Lines(); });
    QObject::connect(&Emuform, &EmulatorWindow::Opened, &Form1, &MainWindow::EmulatorWindowOpened);
    QObject::connect(&Emuform, &EmulatorWindow::Closed, &Form1, &MainWindow::EmulatorWindowClosed);
    QObject::connect(&Emuform, &EmulatorWindow::StatusText, &Form1, &MainWindow::SetStatusText);
    QObject::connect(&Emuform, &EmulatorWindow::ManualSectionRequested, &Form1, &MainWindow::ShowManualSection);
    QObject::connect(&Form1, &MainWindow::BreakpointLineChanged, &Emuform, &EmulatorWindow::SetBreakpointLine);
    QObject::connect(&Form1, &MainWindow::ExtraBreakpointsChanged, &Emuform, &EmulatorWindow::SetExtraBreakpoints);
    QObject::connect(&Form3, &OptionsDialog::FlagChanged, &Form1, &MainWindow::OptionsChanged);
    QObject::connect(&mQ5Form, &MessagesWindow::Cleared, &Emuform, &EmulatorWindow::MessagesCleared);
}
