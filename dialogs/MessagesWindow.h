// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

// The messages window: the emulator's error lines, collected so that a running program is
// not stopped by a message box for each. The emulator keeps the lines; this window shows them.
class MessagesWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessagesWindow(QWidget* parent = nullptr);

    void AddLine(const QString& line);
    void RemoveOldest(int count);
    void ShowLines(const QStringList& lines);  // all of them anew, after a back-step
    void ShowInFront();
    QStringList Lines() const;

signals:
    void Cleared();  // the user emptied the list; the emulator forgets its lines too

private:
    void Button1Click();
    void Button2Click();

    QListWidget* EWL;      // the emulator's error lines
    QPushButton* Button1;  // "Clear"
    QPushButton* Button2;  // "Ende"
};
