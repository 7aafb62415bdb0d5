// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

#include <QString>

namespace q5 {

// Reports a run-time error as one line of the messages window. The failing operation is
// not abandoned; stop asks for the machine to stop after the current instruction. A full
// list stops the machine whatever stop says.
void ReportEmulatorError(Machine& machine, const QString& text, Word address, bool stop);

// An encoding no instruction has. It never stops the machine by itself.
void ReportInvalidInstruction(Machine& machine);

// The messages window's "Clear".
void ClearMessages(Machine& machine);

}  // namespace q5
