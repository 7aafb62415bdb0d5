// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/WatchAddressDialog.h"

#include "emulator/Machine.h"
#include "emulator/WatchRequest.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace q5;

// Keeps the machine by reference and the symbols by pointer, so both must outlive the dialog; they
// are first used in Accept.
WatchAddressDialog::WatchAddressDialog(Machine& machine, const SymbolTable* symbols, QWidget* parent)
    : QDialog(parent), m_machine(machine), m_symbols(symbols)
{
    setObjectName(QStringLiteral("WatchAddressForm"));
    setWindowTitle(QStringLiteral("Watchpoint auf Adresse"));
    auto* prompt = new QLabel(QStringLiteral("Adresse, Label oder Register (z. B. $7004, puffer, R5):"));
    m_where = new QLineEdit;
    m_where->setObjectName(QStringLiteral("WatchWhere"));
    prompt->setBuddy(m_where);
    m_onWrite = new QCheckBox(QStringLiteral("Beim Schreiben anhalten"));
    m_onWrite->setObjectName(QStringLiteral("WatchOnWrite"));
    // With this default, entering a place and pressing OK sets a write watch, the one kind that
    // registers accept too.
    m_onWrite->setChecked(true);
    m_onRead = new QCheckBox(QStringLiteral("Beim Lesen anhalten"));
    m_onRead->setObjectName(QStringLiteral("WatchOnRead"));
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("WatchProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: red"));
    m_problem->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // The widgets were created without a parent; adding them to this layout makes the dialog their
    // owner, which deletes them.
    auto* layout = new QVBoxLayout(this);
    for (QWidget* each : std::initializer_list<QWidget*>{prompt, m_where, m_onWrite, m_onRead, m_problem, buttons})
        layout->addWidget(each);
    // OK leads to Accept instead of QDialog::accept, so the dialog closes only once the input has
    // passed the checks there.
    connect(buttons, &QDialogButtonBox::accepted, this, &WatchAddressDialog::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the field and boxes, then either shows the first problem found and stays open, leaving the
// machine's watches untouched, or sets the watch and closes.
void WatchAddressDialog::Accept()
{
    const WatchRequestReading reading = ReadWatchTarget(m_where->text(), m_symbols);
    const std::uint8_t access =
        static_cast<std::uint8_t>((m_onWrite->isChecked() ? WatchWrite : 0) | (m_onRead->isChecked() ? WatchRead : 0));
    QString problem;
    // The order matters: Request is tested before the last branch reads its Target, and PC or IR
    // get their own reason instead of the general one.
    if (reading.Error == WatchRequestError::NotWatchable)
        problem = QStringLiteral("PC und IR ändern sich bei jedem Befehl und haben keinen Watchpoint.");
    else if (!reading.Request)
        problem = QStringLiteral("„%1“ ist keine Adresse von 0 bis $FFFF, kein Label und kein Register.")
                      .arg(m_where->text().trimmed());
    else if (access == 0)
        problem = QStringLiteral("Bitte Schreiben, Lesen oder beides wählen.");
    else if (reading.Request->Target.IsRegister && (access & WatchRead) != 0)
        problem = QStringLiteral("Register lassen sich nur beim Schreiben beobachten.");
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        adjustSize();  // room for a reason of two lines
        return;
    }
    const WatchTarget target = reading.Request->Target;
    // The new access is added to what the target already has: ticking only read on a word watched
    // for writes leaves both set, and an unticked box removes nothing.
    SetWatch(m_machine, target, static_cast<std::uint8_t>(WatchOf(m_machine, target) | access));
    // Emitted after the watch is set, so a directly connected slot already finds it in the
    // machine.
    emit WatchesChanged();
    accept();
}
