// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/RemovableList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Fills a bare dialog with a list, two remove buttons and a close button, and returns pointers to
// the first three. The dialog owns the widgets through its layout, so the caller must not delete
// them. It must not have a layout yet, as Qt refuses a second one. Only closing is connected here;
// the caller connects the remove buttons.
RemovableList MakeRemovableList(QDialog& dialog, const RemovableListNames& names, QSize size)
{
    RemovableList parts{new QListWidget, new QPushButton(QStringLiteral("Entfernen")),
                        new QPushButton(QStringLiteral("Alle entfernen"))};
    parts.List->setObjectName(QLatin1String(names.List));
    parts.Remove->setObjectName(QLatin1String(names.Remove));
    parts.RemoveAll->setObjectName(QLatin1String(names.RemoveAll));
    auto* close = new QPushButton(QStringLiteral("Schließen"));
    close->setObjectName(QLatin1String(names.Close));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(parts.Remove);
    buttons->addWidget(parts.RemoveAll);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(parts.List);
    layout->addLayout(buttons);
    dialog.resize(size);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::close);
    return parts;
}
