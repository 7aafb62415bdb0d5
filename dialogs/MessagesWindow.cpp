// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/MessagesWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int Left = 499;
constexpr int Top = 4;
constexpr int Width = 410;
constexpr int Height = 377;
constexpr int Gap = 6;

}  // namespace

// A dialog of its parent to the window manager, so it stays in front of the window whose
// errors it lists, whatever that window's focus and stacking do meanwhile.
MessagesWindow::MessagesWindow(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("mQ5Form"));
    setWindowTitle(QStringLiteral("Messages"));
    // move() places the frame, setGeometry() the inside: this near the top of the screen the
    // title bar would be above it.
    move(Left, Top);
    resize(Width, Height);

    EWL = new QListWidget;
    EWL->setObjectName(QStringLiteral("EWL"));
    Button1 = new QPushButton(QStringLiteral("Clear"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Ende"));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &MessagesWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &MessagesWindow::Button2Click);

    auto* panel = new QHBoxLayout;
    panel->setContentsMargins(Gap, Gap, Gap, Gap);
    panel->setSpacing(Gap);
    panel->addStretch();
    panel->addWidget(Button1);
    panel->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(EWL, 1);
    layout->addLayout(panel);
}

void MessagesWindow::AddLine(const QString& line)
{
    EWL->addItem(line);
    EWL->scrollToBottom();
}

void MessagesWindow::RemoveOldest(int count)
{
    for (int i = 0; i < count && EWL->count() > 0; ++i) delete EWL->takeItem(0);
}

void MessagesWindow::ShowLines(const QStringList& lines)
{
    EWL->clear();
    EWL->addItems(lines);
    EWL->scrollToBottom();
}

void MessagesWindow::ShowInFront()
{
    show();
    raise();
}

QStringList MessagesWindow::Lines() const
{
    QStringList lines;
    for (int row = 0; row < EWL->count(); ++row) lines << EWL->item(row)->text();
    return lines;
}

void MessagesWindow::Button1Click()
{
    EWL->clear();
    emit Cleared();
}

void MessagesWindow::Button2Click() { close(); }
