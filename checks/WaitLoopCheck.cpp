// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/WaitLoopCheck.h"

#include "checks/HintPlace.h"
#include "emulator/Machine.h"
#include "emulator/MemoryMap.h"
#include "options/OptionSet.h"

#include <algorithm>

namespace q5 {

// Decides at quiet branches whether the program is stuck in a loop that nothing can end. AtBranch
// in the header hands over only while Changes stands still; AtQuietBranch then keeps a snapshot of
// the machine, compares later branches with it and, on a match, lets WhyEndless weigh the
// interrupt sources and word the hint. An interrupt breaks the quiet stretch and is remembered as
// a source.
WaitLoopCheck::State WaitLoopCheck::StateOf(const Machine& machine)
{
    return {machine.PC,
            machine.R,
            machine.SP,
            machine.EPC,
            machine.Carry,
            machine.InterruptEnable,
            machine.Messages.Lines.size()};
}

// What is reset here describes the stretch since the kept state, so it starts over with it. Power
// is left to the caller, which doubles it or sets it back to 1.
void WaitLoopCheck::Keep(const Machine& machine, std::uint64_t seen)
{
    HaveKept = true;
    Kept = StateOf(machine);
    KeptSeen = seen;
    KeptJournalOn = machine.Journal.On;
    KeptPosition = machine.Journal.Position;
    Steps = 0;
    LastBranch = machine.PC;
    KeysPolled = false;
    Told = false;
}

// With the journal on, its position moves by one per instruction; a back-step takes it
// down and a hand edit starts it at 0. Without it neither can happen.
bool WaitLoopCheck::TimelineMoved(const Machine& machine, std::uint64_t seen) const
{
    if (machine.Journal.On != KeptJournalOn) return true;
    // Kept at position 40 with 100 seen, the journal must stand at 47 when 107 are seen. A
    // position below the kept one wraps around, being unsigned, and still differs.
    return KeptJournalOn && machine.Journal.Position - KeptPosition != seen - KeptSeen;
}

void WaitLoopCheck::Interrupted(const Machine& machine)
{
    ++Changes;
    const Word cause = machine.Memory[MemoryIndex(InterruptCause)];
    if (cause == CauseClock) ClockSeen = true;
    if (cause == CauseTerminalKey) KeySeen = true;
}

std::optional<WaitLoopCheck::Found> WaitLoopCheck::AtQuietBranch(const Machine& machine, std::uint64_t seen)
{
    if (!HaveKept) {
        if (++QuietBranches < BranchesBeforeKeeping) return std::nullopt;
        Power = 1;
        Keep(machine, seen);
        return std::nullopt;
    }
    if (TimelineMoved(machine, seen)) {
        Power = 1;
        Keep(machine, seen);
        return std::nullopt;
    }
    ++Steps;
    LastBranch = std::max(LastBranch, machine.PC);
    // Compared before Steps is held against Power, so a loop exactly Power branches long is found
    // too. With 3 branches per lap, states are kept after 1 and then 2 steps, Power is 4, and the
    // third step matches.
    if (machine.PC == Kept.PC && StateOf(machine) == Kept) {
        // Kept as it is: the next lap meets it again, and the sources may have changed by then.
        Steps = 0;
        if (Told) return std::nullopt;
        const std::optional<QString> why = WhyEndless(machine);
        if (!why) return std::nullopt;
        Told = true;
        return Found{LastBranch, *why};
    }
    if (Steps == Power) {
        Power *= 2;
        Keep(machine, seen);
    }
    return std::nullopt;
}

// The loop repeats itself; the text of the hint if nothing from outside can end it either.
std::optional<QString> WaitLoopCheck::WhyEndless(const Machine& machine) const
{
    // A clock rules out the hint even with the enable off; keys count only with it on.
    if (Sources.ClockRunning || ClockSeen) return std::nullopt;
    const bool enable = machine.InterruptEnable;
    const bool keysCome = enable && (Sources.TerminalWritable || KeySeen);
    if (keysCome) return std::nullopt;
    const QString loop = (machine.AddressLines[LastBranch] == NoLine ? QStringLiteral("Die Schleife bei ")
                                                                     : QStringLiteral("Die Schleife in ")) +
        HintPlace(machine, LastBranch);
    const QString disabled =
        QStringLiteral("die Interrupts sind gesperrt (%1)")
            .arg(machine.Options->InterOPT ? QStringLiteral("kein RFI seit der letzten Unterbrechung")
                                           : Sources.InterruptsOffBecause);
    // Comes before the button test, so a loop that read KeyData is reported even where the button
    // is usable.
    if (KeysPolled)
        return QStringLiteral("%1 wartet auf eine Taste, die nie kommt: %2")
            .arg(loop, enable ? Sources.NoKeysBecause : disabled);
    if (enable && Sources.ButtonUsable) return std::nullopt;
    const QString why = enable ? QStringLiteral("die Uhr steht, und keine Taste kommt (%1)").arg(Sources.NoKeysBecause)
                               : disabled + QStringLiteral(", und die Uhr steht");
    return QStringLiteral("%1 kann nicht enden: sie schreibt nichts und kommt immer wieder in denselben Zustand; %2")
        .arg(loop, why);
}

}  // namespace q5
