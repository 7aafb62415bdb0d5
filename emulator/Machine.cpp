#include "emulator/Machine.h"

Machine::Machine(const OptionSet& options, const bool& extendedOps)
    : Options(&options), ExtendedOps(&extendedOps)
{
    AddressLines.fill(NoLine);
    MmuRegisters[7] = DefaultMmuPage7;
}
