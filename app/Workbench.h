// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainWindow.h"
#include "assembler/Assembler.h"
#include "dialogs/InfoWindow.h"
#include "dialogs/MessagesWindow.h"
#include "dialogs/OptionsDialog.h"
#include "emulator-window/EmulatorWindow.h"
#include "emulator/Machine.h"
#include "options/OptionSet.h"

#include <memory>

struct UserDialogs;

// The whole program: the assembler, the option set, the machine and the five windows,
// created in this order and living until the program ends. Only the main window is shown
// at start.
struct Workbench {
    explicit Workbench(UserDialogs& dialogs);

    q5::Assembler AssemblerState;
    q5::OptionSet Options;
    MainWindow Form1;
    OptionsDialog Form3;
    std::unique_ptr<q5::Machine> MachineState;  // large: on the heap
    EmulatorWindow Emuform;
    MessagesWindow mQ5Form;
    InfoWindow InfoForm;
};
