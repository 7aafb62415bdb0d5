// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SourceEditor.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// The find dialog: a find text and the four search choices. It stays open beside the
// editor; its find button only asks the main window to search.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent);

    QString FindText() const;
    FindOptions Options() const;
    // Whenever the dialog comes up the keyboard belongs to the find text, all of it
    // selected: what the user types replaces it, and nothing else changes by accident.
    void FocusFindText();

signals:
    void Find();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window system activates a shown dialog later, and the focus it then restores can
    // drop the selection: shown and not yet active, the find text is selected again then.
    bool m_selectWhenActive = false;
    QLineEdit* m_findText;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWords;
    QCheckBox* m_entireScope;
    QRadioButton* m_down;
};
