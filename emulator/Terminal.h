// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

#include <QString>

namespace q5 {

// The terminal's operations on Machine::Terminal; each tells the view what changed. Only
// the line at TerminalLine can still change: every line before it is complete.
void TerminalClear(Machine& machine);
void TerminalAppend(Machine& machine, const QString& text);
void TerminalAppend(Machine& machine, QChar character);
void TerminalBackspace(Machine& machine);
void TerminalNewLine(Machine& machine);

// The lines before this index can no longer change until the terminal is cleared.
int CompletedTerminalLines(const TerminalText& terminal);

// A write to TerminalPort. A character c is printed by writing 0x0200 + c, then 0x0300 + c;
// bits 15..10 are ignored, a write with bit 9 clear empties the terminal.
void TerminalPortWrite(Machine& machine, Word value);

}  // namespace q5
