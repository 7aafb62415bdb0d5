// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace q5 {

struct Machine;

// What outside the program could still end a wait. The machine knows only the interrupt
// enable; the rest belongs to whoever runs it. The defaults are the emulator window right
// after its opening: the clock stopped, "RO?" checked, the Interrupt button there to click.
struct InterruptSources {
    bool ClockRunning = false;
    bool TerminalWritable = false;  // keys reach the program (while the enable is on)
    bool ButtonUsable = true;       // an Interrupt button (while the enable is on)
    // Why no key comes and why the interrupts are off from the start, in the host's words.
    QString NoKeysBecause = QStringLiteral("\"RO?\" ist angehakt");
    QString InterruptsOffBecause = QStringLiteral("\"Interr. ?\" ist aus");
};

// A loop that cannot end: the machine comes back to the same PC with the same registers,
// carry, SP, EPC and interrupt enable, nothing was stored, printed or reported since, and
// no interrupt can come. Then it runs the same instructions on the same memory for ever.
// Found as Brent finds cycles, at the branch and jump instructions only: a few branches
// after the last change the state of one is kept and compared with each later one, and
// kept anew after 1, 2, 4, ... of them, so a loop of any length is found within about
// twice its length after it began.
//
// Interrupts seen arriving count as sources from then on (a clock once seen may tick
// again), so a host that does not say the clock runs gives no false hint after its first
// tick. A back-step or a hand edit (seen through the journal's position) starts afresh:
// the same state met again then is the past, not a loop.
class WaitLoopCheck {
public:
    void SetSources(const InterruptSources& sources) { Sources = sources; }

    // Before each branch or jump; seen counts the instructions shown so far. The text of a
    // hint and the address it belongs to (the loop's last branch), when the loop cannot end.
    struct Found {
        Word At;
        QString Text;
    };
    std::optional<Found> AtBranch(const Machine& machine, std::uint64_t seen)
    {
        // A loop that changes something every lap (most loops) costs only this test.
        if (Changes != KeptChanges) [[likely]] {
            KeptChanges = Changes;
            HaveKept = false;
            QuietBranches = 0;
            return std::nullopt;
        }
        return AtQuietBranch(machine, seen);
    }

    // What may end a loop after all: a store, a print, an emulator message (counted by the
    // comparison), an interrupt arriving.
    void Changed() { ++Changes; }
    void Interrupted(const Machine& machine);
    void ReadKeyData() { KeysPolled = true; }

private:
    struct State {
        Word PC = 0;
        std::array<Word, 16> R{};
        Word SP = 0;
        Word EPC = 0;
        bool Carry = false;
        bool InterruptEnable = false;
        std::size_t Messages = 0;
        bool operator==(const State&) const = default;
    };

    // Branches without a change before a state is kept: a loop that stores every lap never
    // pays for keeping one.
    static constexpr std::uint32_t BranchesBeforeKeeping = 8;

    std::optional<Found> AtQuietBranch(const Machine& machine, std::uint64_t seen);
    static State StateOf(const Machine& machine);
    void Keep(const Machine& machine, std::uint64_t seen);
    bool TimelineMoved(const Machine& machine, std::uint64_t seen) const;
    std::optional<QString> WhyEndless(const Machine& machine) const;

    InterruptSources Sources;
    bool ClockSeen = false;
    bool KeySeen = false;

    bool HaveKept = false;
    std::uint32_t QuietBranches = 0;  // since the last change, while nothing is kept
    State Kept;
    std::uint64_t KeptChanges = 0;
    std::uint64_t KeptSeen = 0;
    bool KeptJournalOn = false;
    std::uint64_t KeptPosition = 0;
    std::uint64_t Power = 1;  // branches until the next keep
    std::uint64_t Steps = 0;  // branches since the keep
    Word LastBranch = 0;      // the highest branch address since the keep
    bool KeysPolled = false;  // KeyData read since the keep
    bool Told = false;        // the kept state came back and could not end: told once, not every lap

    std::uint64_t Changes = 0;
};

}  // namespace q5
