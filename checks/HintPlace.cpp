// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/HintPlace.h"

#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/MemoryMap.h"

namespace q5 {

// Combines the source line recorded for an address with the formatted address, falling back to the
// address alone when its line entry is NoLine.
QString HintPlace(const Machine& machine, Word address)
{
    const QString formatted = FormatWord(*machine.Options, address);
    const Word line = machine.AddressLines[address];
    if (line == NoLine) return formatted;
    return QStringLiteral("Zeile %1 (%2)").arg(line).arg(formatted);
}

}  // namespace q5
