// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace q5 {
struct OptionSet;
}  // namespace q5

struct UserDialogs;

// The options dialog. Its check boxes show and change the flags of the option set directly,
// so every reader sees a change at once; the two numbers are taken only by OK.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(q5::OptionSet& options, UserDialogs& dialogs, QWidget* parent = nullptr);

signals:
    void FlagChanged();  // a check box changed its flag

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void ShowFlags();
    QCheckBox* AddFlagBox(const char* name, const char* caption, bool q5::OptionSet::*flag);

    q5::OptionSet& m_options;
    UserDialogs& m_dialogs;
    struct FlagBox {
        QCheckBox* Box;
        bool q5::OptionSet::*Flag;
    };
    std::vector<FlagBox> m_flagBoxes;

    // Components, by their designer names; the comments say what the user sees.
    QLineEdit* Edit1;      // the ISR address, "$100"
    QLineEdit* Edit2;      // the clock period in ms, "1000"
    QLabel* Label1;        // "ISR-Adresse"
    QLabel* Label2;        // "Clock"
    QPushButton* Button1;  // "OK"
};
