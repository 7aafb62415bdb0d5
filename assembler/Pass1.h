// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace q5 {

struct Assembler;

// Gives every label its address and every equate its value, sizing each line exactly as
// pass 2 will emit it. Records duplicate labels, bad strings, unresolved equates and
// addresses beyond the 64 KiB space. Returns true when the assembly must stop here.
bool Pass1(Assembler& assembler, const QStringList& lines);

}  // namespace q5
