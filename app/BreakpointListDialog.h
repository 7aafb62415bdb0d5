// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QListWidget;
class QPushButton;

// "Haltepunkte": every further breakpoint line with its text. The user removes the chosen
// one or all; the dialog only asks the main window, which owns the lines and refills it.
// It stays open beside the editor while the program runs.
class BreakpointListDialog : public QDialog {
    Q_OBJECT
public:
    struct Entry {
        int Line = 0;  // 1-based
        QString Text;
    };

    explicit BreakpointListDialog(QWidget* parent);
    void SetEntries(const std::vector<Entry>& entries);

signals:
    void RemoveRequested(int line);
    void RemoveAllRequested();

private:
    void RemoveChosen();
    void UpdateButtons();

    QListWidget* m_lines = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
};
