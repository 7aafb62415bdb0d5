// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPushButton;

// The info window: the program's name and version with two pictures and the credits.
class InfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit InfoWindow(QWidget* parent = nullptr);

private:
    void Button1Click();

    QPushButton* Button1;  // "Schließen"
};
