// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace q5 {
struct Machine;
class SymbolTable;
}  // namespace q5

// "Watchpoint auf Adresse…": a watch on any word, also one without a cell (the device words
// 0x7004 and 0x700A, the stack), by address, label or register, on reads or writes. A text
// that names nothing keeps the dialog open with the reason below the field.
class WatchAddressDialog : public QDialog {
    Q_OBJECT
public:
    WatchAddressDialog(q5::Machine& machine, const q5::SymbolTable* symbols, QWidget* parent);

signals:
    void WatchesChanged();

private:
    void Accept();

    q5::Machine& m_machine;
    const q5::SymbolTable* m_symbols;
    QLineEdit* m_where = nullptr;
    QCheckBox* m_onWrite = nullptr;
    QCheckBox* m_onRead = nullptr;
    QLabel* m_problem = nullptr;
};
