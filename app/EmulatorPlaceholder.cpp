/*
 * Shows a notice and turns Qt's show and close events into one Opened and one Closed per session,
 * paired by m_open.
 */
#include "app/EmulatorPlaceholder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

// Qt::Window keeps it a window of its own even when it has a parent.
EmulatorPlaceholder::EmulatorPlaceholder(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Emuform"));
    setWindowTitle(QStringLiteral("Emulator"));
    resize(400, 150);
    auto* note = new QLabel(QStringLiteral("Der Emulator ist in dieser Version noch nicht enthalten.\n"
                                           "Schließen Sie dieses Fenster, um weiter zu bearbeiten."));
    note->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
}

void EmulatorPlaceholder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_open) return;
    m_open = true;
    emit Opened();
}

void EmulatorPlaceholder::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A close without a preceding opening must not report an unpaired Closed.
    if (!m_open) return;
    m_open = false;
    emit Closed();
}
