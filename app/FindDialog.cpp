// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindDialog.h"

#include <QEvent>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds the search window and hands out its contents through FindText and Options; the search
// itself is left to the receiver of the Find signal. Showing the dialog puts the focus into the
// text field, and does so again on activation if the window was not active yet. The helper here
// names a widget and returns it with its own type, so that making and naming it fit into one
// expression.
template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Finder"));
    setWindowTitle(QStringLiteral("Suchen"));
    setModal(false);

    // The widgets are made without a parent; the layouts of the dialog and the group box make them
    // children later, which settles who deletes them.
    m_findText = Named(new QLineEdit, "FindText");
    m_matchCase = Named(new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten")), "MatchCase");
    m_wholeWords = Named(new QCheckBox(QStringLiteral("Nur ganze &Wörter")), "WholeWords");
    m_entireScope = Named(new QCheckBox(QStringLiteral("Gesamter &Bereich")), "EntireScope");
    auto* up = Named(new QRadioButton(QStringLiteral("&Aufwärts")), "Up");
    m_down = Named(new QRadioButton(QStringLiteral("Abwä&rts")), "Down");
    // Both radio buttons become children of one group box and so exclude each other: m_down
    // unchecked means upwards, and up needs no member.
    m_down->setChecked(true);

    auto* direction = new QGroupBox(QStringLiteral("Richtung"));
    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(up);
    directionLayout->addWidget(m_down);

    auto* choices = new QVBoxLayout;
    choices->addWidget(m_matchCase);
    choices->addWidget(m_wholeWords);
    choices->addWidget(m_entireScope);
    choices->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(choices);
    middle->addWidget(direction);

    auto* buttons = new QDialogButtonBox;
    QPushButton* find =
        Named(buttons->addButton(QStringLiteral("&Suchen"), QDialogButtonBox::AcceptRole), "FindButton");
    // As the default button it also answers Enter in the find text.
    find->setDefault(true);
    buttons->addButton(QStringLiteral("Abbr&echen"), QDialogButtonBox::RejectRole);
    // The find button searches without closing: the main window closes the dialog on a match.
    connect(find, &QPushButton::clicked, this, &FindDialog::Find);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* text = new QFormLayout;
    text->addRow(QStringLiteral("Suchen &nach:"), m_findText);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(middle);
    layout->addWidget(buttons);
}

void FindDialog::FocusFindText()
{
    m_findText->setFocus(Qt::OtherFocusReason);
    m_findText->selectAll();
}

void FindDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FocusFindText();
    m_selectWhenActive = !isActiveWindow();
}

void FindDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event also comes when the window loses activation, hence the isActiveWindow test. The
    // flag is cleared after one use, so returning to an open dialog later leaves the selection
    // alone.
    if (event->type() == QEvent::ActivationChange && m_selectWhenActive && isActiveWindow()) {
        m_selectWhenActive = false;
        FocusFindText();
    }
}

QString FindDialog::FindText() const { return m_findText->text(); }

FindOptions FindDialog::Options() const
{
    FindOptions options;
    options.Down = m_down->isChecked();
    options.MatchCase = m_matchCase->isChecked();
    options.WholeWords = m_wholeWords->isChecked();
    options.EntireScope = m_entireScope->isChecked();
    return options;
}
