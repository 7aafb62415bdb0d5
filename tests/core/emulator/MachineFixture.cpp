// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "emulator/RunControl.h"

using namespace q5;

void ScriptedPump::ProcessEvents()
{
    ++Calls;
    ++Executed;
    if (const auto action = Actions.find(Executed); action != Actions.end()) action->second();
    if (Executed >= Limit) Stop(*Target);
}
