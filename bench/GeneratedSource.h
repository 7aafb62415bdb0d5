// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// About `lines` lines, a third of them labels. Each group of nine lines forms one local
// block with forward and backward local branches, data, a string and comments, and
// refers forward to the next group's global label. An .ORG every few hundred groups
// keeps the code inside the 64 KiB address space.
inline QStringList GenerateSource(int lines)
{
    QStringList source;
    source << QStringLiteral("        .STACK R14") << QStringLiteral("TOP:    .EQU 5");
    const int groups = lines / 9;
    for (int g = 0; g < groups; ++g) {
        if (g % 400 == 399) source << QStringLiteral("        .ORG $100");
        source << QStringLiteral("G%1:    MOVI R1, TOP").arg(g) << QStringLiteral("        .LOCAL")
               << QStringLiteral("@LOOP:  SUBI R1, 1 ; count down") << QStringLiteral("        BT @DONE")
               << QStringLiteral("        BF @LOOP") << QStringLiteral("@DATA:  .DEFW 1, @LOOP+2, G%1").arg(g + 1)
               << QStringLiteral("@DONE:  .ENDLOCAL") << QStringLiteral("T%1:    .ASCII \"ab\"").arg(g)
               << QStringLiteral("        BR G%1").arg(g);
    }
    source << QStringLiteral("G%1:    HALT").arg(groups);
    return source;
}
