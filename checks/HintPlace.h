// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

namespace q5 {

struct Machine;

// Where a hint points: "Zeile 12 (0x0010)", or only the address where no line loaded the
// word; numbers in the emulator's style ("$-Style").
QString HintPlace(const Machine& machine, Word address);

}  // namespace q5
