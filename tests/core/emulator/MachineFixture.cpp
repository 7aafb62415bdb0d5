#include "MachineFixture.h"

#include "emulator/RunControl.h"

void ScriptedPump::ProcessEvents()
{
    ++Calls;
    ++Executed;
    if (const auto action = Actions.find(Executed); action != Actions.end()) action->second();
    if (Executed >= Limit) Stop(*Target);
}
