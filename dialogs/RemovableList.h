// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

// The layout both list dialogs ("Haltepunkte", "Watchpoints") share: the list over a row of
// "Entfernen", "Alle entfernen" and, apart, "Schließen", which closes the dialog; each part
// under the object name the dialog's tests find it by.
struct RemovableList {
    QListWidget* List = nullptr;
    QPushButton* Remove = nullptr;
    QPushButton* RemoveAll = nullptr;
};

struct RemovableListNames {
    const char* List;
    const char* Remove;
    const char* RemoveAll;
    const char* Close;
};

RemovableList MakeRemovableList(QDialog& dialog, const RemovableListNames& names, QSize size);
