// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/FormatWord.h"

#include "assembler/Values.h"
#include "options/OptionSet.h"

namespace q5 {

// Joins the prefix chosen by dolopt to the digits from Hex4: 0x1F becomes "$001F" or "0x001F".
QString FormatWord(const OptionSet& options, Word value)
{
    return (options.dolopt ? QStringLiteral("$") : QStringLiteral("0x")) + Hex4(value);
}

}  // namespace q5
