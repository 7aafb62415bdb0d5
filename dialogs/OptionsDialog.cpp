// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OptionsDialog.h"

#include "checks/CheckSwitches.h"
#include "dialogs/UserDialogs.h"
#include "numbers/IntegerText.h"
#include "options/OptionSet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace q5;

namespace {

// Lets the user edit an option set in a dialog that leaves the other windows usable. AddFlagBox
// serves both the Flags table and CheckSwitches: it ties a check box to a bool through a member
// pointer and records the pair in m_flagBoxes. A toggled box writes its flag at once, and
// ShowFlags goes the other way, from the flags to the boxes, at construction and at each show. The
// two numbers go through ReadInteger in Button1Click.
constexpr int Gap = 6;
constexpr int EditWidth = 41;
constexpr int DialogLeft = 433;
constexpr int DialogTop = 142;

// Name becomes the check box's object name and Caption its text. Flag names a member, not an
// address, so the table can be constant and work with whichever option set the dialog is given.
struct FlagCaption {
    const char* Name;
    const char* Caption;
    bool OptionSet::*Flag;
};

// Two to a row, left then right.
constexpr FlagCaption Flags[] = {
    {"ROMRAM_opt", "RAM/ROM-Files", &OptionSet::ROMRAM_opt},
    {"dolopt", "$-Style", &OptionSet::dolopt},
    {"List_opt", "Listing", &OptionSet::List_opt},
    {"Trap_opt", "Trap ?", &OptionSet::Trap_opt},
    {"Altb", "Altera", &OptionSet::Altb},
    {"simuram", "SimuRAM", &OptionSet::simuram},
    {"ByteOffset", "Byte-Offset", &OptionSet::ByteOffset},
    {"MMUopt", "MMU", &OptionSet::MMUopt},
    {"StepBox", "Steps?", &OptionSet::StepBox},
    {"InterOPT", "Interr. ?", &OptionSet::InterOPT},
};

}  // namespace

// The option set and the dialogs are held by reference, so both must outlive this window.
OptionsDialog::OptionsDialog(OptionSet& options, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_options(options), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Optionen"));
    setModal(false);

    auto* boxes = new QGridLayout;
    boxes->setSpacing(Gap);
    boxes->setContentsMargins(Gap, Gap, Gap, Gap);
    // Entry i goes to row i / 2 and column i % 2: entry 5, "SimuRAM", stands in row 2 on the
    // right.
    for (int i = 0; i < int(std::size(Flags)); ++i)
        boxes->addWidget(AddFlagBox(Flags[i].Name, Flags[i].Caption, Flags[i].Flag), i / 2, i % 2);

    // The checks' switches, in a group of their own: they only say something, they change
    // nothing the program does.
    auto* checks = new QGroupBox(QStringLiteral("Hinweise beim Lauf"));
    checks->setObjectName(QStringLiteral("ChecksGroup"));
    auto* checkBoxes = new QGridLayout(checks);
    checkBoxes->setSpacing(Gap);
    for (int i = 0; i < int(std::size(CheckSwitches)); ++i) {
        const CheckSwitch& entry = CheckSwitches[i];
        checkBoxes->addWidget(AddFlagBox(entry.Name, entry.Caption, entry.Switch), i / 2, i % 2);
    }

    Label1 = new QLabel(QStringLiteral("ISR-Adresse"));
    // The start texts are fixed here, and showEvent refreshes only the check boxes, so both fields
    // keep what was last typed.
    Edit1 = new QLineEdit(QStringLiteral("$100"));
    Label2 = new QLabel(QStringLiteral("Clock"));
    Edit2 = new QLineEdit(QStringLiteral("1000"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1->setFixedWidth(EditWidth);
    Edit2->setFixedWidth(EditWidth);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(Gap);
    numbers->setContentsMargins(Gap, 0, Gap, 0);
    numbers->addWidget(Label1);
    numbers->addWidget(Edit1);
    numbers->addSpacing(Gap);
    numbers->addWidget(Label2);
    numbers->addWidget(Edit2);
    numbers->addStretch();

    Button1 = new QPushButton(QStringLiteral("OK"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &OptionsDialog::Button1Click);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(Gap, 0, Gap, Gap);
    bottom->addStretch();
    bottom->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(boxes);
    auto* checksRow = new QHBoxLayout;
    checksRow->setContentsMargins(Gap, 0, Gap, Gap);
    checksRow->addWidget(checks);
    layout->addLayout(checksRow);
    layout->addLayout(numbers);
    layout->addLayout(bottom);
    // The dialog takes its size from its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    move(DialogLeft, DialogTop);
    ShowFlags();
}

// The box is created without a parent; it gets one through the layout the caller adds it to.
QCheckBox* OptionsDialog::AddFlagBox(const char* name, const char* caption, bool OptionSet::*flag)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QLatin1String(name));
    // The flag is captured by value because the handler runs long after this call has returned.
    connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
        m_options.*flag = on;
        emit FlagChanged();
    });
    m_flagBoxes.push_back({box, flag});
    return box;
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    // Done before the base class handles the event, so flags changed while the dialog was hidden
    // are shown correctly from the start.
    ShowFlags();
    QDialog::showEvent(event);
}

void OptionsDialog::ShowFlags()
{
    // setChecked emits toggled only when the state differs. The handler then writes back the value
    // just read, and FlagChanged is emitted although the user clicked nothing.
    for (const FlagBox& flagBox : m_flagBoxes) flagBox.Box->setChecked(m_options.*flagBox.Flag);
}

void OptionsDialog::Button1Click()
{
    // A text that is not an integer brings a message and leaves the dialog open, since accept is
    // reached only after both numbers were read.
    const auto isr = ReadInteger(Edit1->text());
    if (!isr) {
        m_dialogs.Tell(this, InvalidIntegerMessage(Edit1->text()), MessageIcon::Error);
        return;
    }
    // Only the low 16 bits are kept, so 0x10100 becomes 0x0100.
    m_options.IsrAddress = static_cast<Word>(*isr & 0xFFFF);
    // The address stays taken even when the clock's text is refused.
    const auto clock = ReadInteger(Edit2->text());
    if (!clock) {
        m_dialogs.Tell(this, InvalidIntegerMessage(Edit2->text()), MessageIcon::Error);
        return;
    }
    m_options.ClockInterval = *clock;
    accept();
}
