#pragma once

#include "app/EmulatorPlaceholder.h"
#include "app/MainWindow.h"
#include "assembler/Assembler.h"
#include "dialogs/InfoWindow.h"
#include "dialogs/MessagesWindow.h"
#include "dialogs/OptionSet.h"
#include "dialogs/OptionsDialog.h"

struct UserDialogs;

// The whole program: the assembler, the option set and the five windows, created in this
// order and living until the program ends. Only the main window is shown at start.
struct Workbench {
    explicit Workbench(UserDialogs& dialogs);

    Assembler AssemblerState;
    OptionSet Options;
    MainWindow Form1;
    OptionsDialog Form3;
    EmulatorPlaceholder Emuform;
    MessagesWindow mQ5Form;
    InfoWindow InfoForm;
};
