// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace q5 {

struct Assembler;
struct OptionSet;

// Encodes every line into the code list, lists it, and records its errors.
void Pass2(Assembler& assembler, const QStringList& lines, const OptionSet& options);

}  // namespace q5
