// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Watchpoints.h"

#include <QColor>
#include <QPoint>

#include <optional>

namespace q5 {
struct Machine;
}  // namespace q5

class WordGrid;

// The watchpoints of the register, ROM and RAM cells: the context menu of a cell and the
// background that marks a watched one.

// Light orange: apart from the white cells, the marks' text colours and the editor's
// breakpoint and current line.
inline const QColor WatchedCellColour(255, 204, 128);

// The cell's background: WatchedCellColour while its word or register is watched.
QColor WatchBackground(const q5::Machine& machine, std::optional<q5::WatchTarget> target);

// Opens the menu at globalPosition: "Wer hat das geschrieben?" (off without a target) and
// "Rückwärts bis Haltepunkt" (through the grid's signals), "Beim Schreiben anhalten" and "Beim Lesen anhalten" for
// target (reads only for memory; both off without a target), "Watchpoint auf Adresse…" and
// "Alle Watchpoints…" (through the grid's signals), "Alle Watchpoints entfernen".
// A change is announced through the grid's BackgroundsChanged.
void ShowWatchMenu(WordGrid& grid, q5::Machine& machine, std::optional<q5::WatchTarget> target,
                   const QPoint& globalPosition);
