// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The in-place editor of the register, ROM and RAM grids: at most six characters, and
// only those a number of the grids can hold. Lower-case hex digits become upper case;
// the register grid also takes a minus sign.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    CellEditor(bool acceptsMinus, QWidget* parent);

    // A commit is due when something was typed, or when Enter ended the edit.
    bool CommitDue() const { return m_typed || m_enter; }

    // The key filter of the grids, also asked before a key opens the editor.
    static bool Accepts(QChar character, bool acceptsMinus);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_acceptsMinus;
    bool m_typed = false;
    bool m_enter = false;
};
