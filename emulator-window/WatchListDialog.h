// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace q5 {
struct Machine;
}  // namespace q5

// "Alle Watchpoints…": every watch the machine holds, set in a grid's menu or by address,
// with "Entfernen" for the chosen one and "Alle entfernen".
class WatchListDialog : public QDialog {
    Q_OBJECT
public:
    WatchListDialog(q5::Machine& machine, QWidget* parent);

    void Refresh();  // after any change of the watches

signals:
    void WatchesChanged();

private:
    void RemoveChosen();
    void RemoveAll();
    void UpdateButtons();

    q5::Machine& m_machine;
    QListWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
};
