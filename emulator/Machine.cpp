// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Machine.h"

namespace q5 {

// Keeps pointers to the caller's settings; a fresh machine has no source lines loaded.
Machine::Machine(const OptionSet& options, const bool& extendedOps) : Options(&options), ExtendedOps(&extendedOps)
{
    AddressLines.fill(NoLine);
    MmuRegisters[7] = DefaultMmuPage7;
}

}  // namespace q5
