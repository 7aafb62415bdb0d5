// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

#include <cstdint>

namespace q5 {

// What the user or a device did to the machine between two instructions. Replayed at the
// same instruction count on the same state, each does the same again: the machine is
// deterministic between them.
enum class TimelineEventKind : std::uint8_t {
    InterruptButton,
    ClockTick,
    TerminalKey,  // Value: the key code
    ClearDisp,
    // The hand edits.
    RegisterRow,  // Target: the row, Value: what was typed
    MemoryWord,   // Target: the byte address, Value: what was typed
    InvertCarry,  // a click on the carry label
    ResetPc,      // "PC = 0"
    ClearRam,
    ClearMmu,
    // Edits a debugger client makes where the window shows a value without a cell to type in.
    MmuRegister,  // Target: the register's index, Value: the new word
    DisplayWord,  // Value: what the seven-segment display shows
    // Later kinds come last: q5 dap and the window share these values.
    ClearMessages,  // the user emptied the messages window
};

// One point of the timeline, eight bytes: it arrives when At instructions have been executed
// since the opening, after the points before it at the same count.
struct TimelineEvent {
    std::uint64_t At : 40;
    std::uint64_t Kind : 8;
    std::uint64_t Target : 16;
    std::uint16_t Value = 0;

    TimelineEventKind KindOf() const { return static_cast<TimelineEventKind>(Kind); }
};

TimelineEvent MakeTimelineEvent(std::uint64_t at, TimelineEventKind kind, Word target = 0, Word value = 0);

// Does to the machine what the event stands for, as the window's handler does, and tells
// the view the values the window's grids then show.
void ApplyTimelineEvent(Machine& machine, const TimelineEvent& event);

}  // namespace q5
