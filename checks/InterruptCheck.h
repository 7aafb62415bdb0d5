// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

struct Machine;

// An interrupt handler that changes a register or the carry and returns with RFI without
// restoring it, seen when the interrupted program reads it before writing it itself. Only
// hardware interrupts count: a TRAP handler may hand back a result. R2 does not count for a
// handler that ran EEPC, the documented way to reach EPC.
class InterruptCheck {
public:
    // Shown every instruction before it runs: the text of a hint, if this one reads what a
    // handler changed.
    std::optional<QString> Before(const Machine& machine, Word ir);

    // No handler running, none entered next, nothing left changed: Before would do nothing
    // as long as no interrupt is pending.
    bool Idle() const { return !EntryFollows && Handlers.empty() && Changed == 0; }

private:
    static constexpr int CarrySlot = 16;   // after R0..R15
    using Writers = std::array<Word, 17>;  // the last handler instruction that wrote each slot

    struct Handler {
        Word Start;
        std::array<Word, 16> R;
        bool Carry;
        Writers LastWriter;
        bool RanEepc = false;
    };

    void NoteHandlerInstruction(const Machine& machine, Word ir);
    void Return(const Machine& machine);
    std::optional<QString> CheckInterrupted(const Machine& machine, Word ir);

    bool EntryFollows = false;      // the instruction before is followed by an interrupt
    std::vector<Handler> Handlers;  // nested ones on top
    // What the last handler left changed, until the interrupted program writes it.
    std::uint32_t Changed = 0;
    Word ChangedBy = 0;  // the handler's first address
    Writers ChangedWriters{};
};

}  // namespace q5
