// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/RunChecks.h"
#include "options/OptionSet.h"

#include <iterator>

namespace q5 {

// Each check with its switch in the option set, the caption of its box in the options
// dialog and the anchor of its section in the manual (docs/index.html), so the window's
// hint list, the dialog and the language service name a check the same way.
struct CheckSwitch {
    CheckKind Kind;
    bool OptionSet::*Switch;
    const char* Name;     // the option's name, also the box's object name
    const char* Caption;  // the box's caption
    const char* Anchor;   // the manual's section
};

inline constexpr CheckSwitch CheckSwitches[] = {
    {CheckKind::UnwrittenRegister, &OptionSet::CheckUnwrittenRegister, "CheckUnwrittenRegister", "Register ohne Wert",
     "hinweis-register"},
    {CheckKind::UnwrittenRam, &OptionSet::CheckUnwrittenRam, "CheckUnwrittenRam", "RAM-Wort ohne Wert", "hinweis-ram"},
    {CheckKind::InterruptHandler, &OptionSet::CheckInterruptHandler, "CheckInterruptHandler", "Interrupt-Handler",
     "hinweis-interrupt"},
    {CheckKind::Return, &OptionSet::CheckReturn, "CheckReturn", "Rücksprung", "hinweis-ruecksprung"},
    {CheckKind::CodeWords, &OptionSet::CheckCodeWords, "CheckCodeWords", "Befehl außerhalb", "hinweis-code"},
    {CheckKind::Stack, &OptionSet::CheckStack, "CheckStack", "Stapel", "hinweis-stapel"},
    {CheckKind::WaitLoop, &OptionSet::CheckWaitLoop, "CheckWaitLoop", "Endlose Warteschleife", "hinweis-warteschleife"},
};

constexpr const CheckSwitch& SwitchOf(CheckKind kind)
{
    for (const CheckSwitch& entry : CheckSwitches)
        if (entry.Kind == kind) return entry;
    return CheckSwitches[0];
}

// With every check off a run need not be shown to them at all: it keeps its full speed.
inline bool AnyCheckOn(const OptionSet& options)
{
    for (const CheckSwitch& entry : CheckSwitches)
        if (options.*entry.Switch) return true;
    return false;
}

}  // namespace q5
