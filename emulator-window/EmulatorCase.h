// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/CodeList.h"

namespace q5 {
class LiveChecks;
struct EventPump;
struct Machine;
struct OptionSet;
class Timeline;
}  // namespace q5

// A test case's machine, which the emulator window opens instead of the last assembly: its
// code image and options, its start values, and its input and clock in every run. The
// window tells it where the machine comes to stand, so it can say whether the run met the
// case. It must outlive the window's opening on it (until Closed).
class EmulatorCase {
public:
    virtual ~EmulatorCase() = default;
    virtual const q5::CodeList& Code() const = 0;
    virtual const q5::OptionSet& Options() const = 0;
    virtual const bool& ExtendedOps() const = 0;
    // After the image is loaded, before the timeline begins: the start values are the state
    // the recording starts with. The pump returned follows the window's own in every run.
    virtual q5::EventPump& Opened(q5::Machine& machine, q5::Timeline& timeline) = 0;
    // The window's checks, just begun on the start values: told what the case knows of its
    // start and what can end a wait in its runs (the window's own clock and "RO?" do not
    // count for a case). They stay the window's until Closed.
    virtual void ChecksBegun(q5::LiveChecks& checks) = 0;
    virtual void BeforeStep() = 0;  // a single step comes
    virtual void Stands() = 0;      // after a step or run
    virtual void Travelled() = 0;   // after going back on the timeline
    virtual void Closed() = 0;
};
