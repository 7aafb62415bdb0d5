// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"
#include "checks/RunChecks.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace q5 {

struct OptionSet;

// A mistake the code image shows without running it, on the line of the instruction at
// fault; the check it belongs to has the switch that turns it off.
struct StaticMistake {
    std::int32_t Line = 0;
    CheckKind Kind = CheckKind::Return;
    QString Text;  // German, without "Hinweis: "
};

// The mistakes the checks would point out at run time that the image shows for certain:
// - a JSR or BSRI in a subroutine (a JSR's target) that no path from the subroutine's start
//   saves R15 before (no instruction on any path reads or writes it), after which a JMP R15
//   is reached with R15 unchanged: it cannot return to the caller (CheckReturn);
// - an RFI that no path from the ISR address reaches (CheckInterruptHandler), with the ISR
//   address in ROM and the interrupts entering there (not through the "Trap ?" table).
// Where a path leaves what the image can tell (a jump through a register other than a
// return, a word that is no instruction), the subroutine or the handler is not judged.
// `lineMnemonics` holds the table position of each line's statement (index line - 1): only
// the words of instruction lines are instructions. Only checks whose switch is on are made.
std::vector<StaticMistake> FindStaticMistakes(const CodeList& code, const std::vector<int>& lineMnemonics,
                                              const OptionSet& options, bool extendedOps);

}  // namespace q5
