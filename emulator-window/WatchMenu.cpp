// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/WatchMenu.h"

#include "emulator-window/WordGrid.h"
#include "emulator/Machine.h"

#include <QMenu>

using namespace q5;

// Colours watched cells and builds the context menu that changes their watches. Both functions
// read the access bits through WatchOf, where 0 means unwatched, and an empty target counts as
// unwatched too. The menu's actions write through SetWatch or ClearWatches and then emit the
// grid's BackgroundsChanged, so that the colours are asked for again; the other actions only emit
// a signal of the grid.
QColor WatchBackground(const Machine& machine, std::optional<WatchTarget> target)
{
    return target && WatchOf(machine, *target) != 0 ? WatchedCellColour : QColor(Qt::white);
}

void ShowWatchMenu(WordGrid& grid, Machine& machine, std::optional<WatchTarget> target, const QPoint& globalPosition)
{
    auto* menu = new QMenu(&grid);
    menu->setObjectName(QStringLiteral("WatchMenu"));
    // popup returns while the menu is still open, so the menu lives on the heap and deletes itself
    // on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Without a target this is a mere placeholder: the actions that use it are disabled below.
    const WatchTarget cell = target.value_or(WatchTarget{});
    const auto addToggle = [&](const QString& text, std::uint8_t bit) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // Set before toggled is connected, or opening the menu on a watched cell would already
        // call SetWatch.
        action->setChecked(target && (WatchOf(machine, cell) & bit) != 0);
        action->setEnabled(target && (bit == WatchWrite || !cell.IsRegister));  // registers: writes only
        QObject::connect(action, &QAction::toggled, &grid, [&grid, &machine, cell, bit](bool on) {
            // Read again at the click, so the other access keeps its state: switching reading on
            // for a write-watched cell yields both bits. The lambda holds cell and bit by value
            // because it runs after ShowWatchMenu has returned.
            const std::uint8_t bits = WatchOf(machine, cell);
            SetWatch(machine, cell, static_cast<std::uint8_t>(on ? bits | bit : bits & ~bit));
            emit grid.BackgroundsChanged();
        });
    };
    QAction* whoWrote = menu->addAction(QStringLiteral("Wer hat das geschrieben?"));
    whoWrote->setEnabled(target.has_value());
    QObject::connect(whoWrote, &QAction::triggered, &grid, [&grid, cell] { emit grid.WhoWroteRequested(cell); });
    QObject::connect(menu->addAction(QStringLiteral("Rückwärts bis Haltepunkt")), &QAction::triggered, &grid,
                     [&grid] { emit grid.BackToBreakpointRequested(); });
    menu->addSeparator();
    addToggle(QStringLiteral("Beim Schreiben anhalten"), WatchWrite);
    addToggle(QStringLiteral("Beim Lesen anhalten"), WatchRead);
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Watchpoint auf Adresse…")), &QAction::triggered, &grid,
                     [&grid] { emit grid.WatchByAddressRequested(); });
    QObject::connect(menu->addAction(QStringLiteral("Alle Watchpoints…")), &QAction::triggered, &grid,
                     [&grid] { emit grid.WatchListRequested(); });
    QAction* clear = menu->addAction(QStringLiteral("Alle Watchpoints entfernen"));
    clear->setEnabled(AnyWatch(machine));
    QObject::connect(clear, &QAction::triggered, &grid, [&grid, &machine] {
        ClearWatches(machine);
        emit grid.BackgroundsChanged();
    });
    menu->popup(globalPosition);
}
