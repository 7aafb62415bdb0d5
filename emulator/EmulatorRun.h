// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace q5 {

// The emulator's Go and step-over runs, as far as the main window must know them: a run
// loops inside the event loop, so the window has to stop it before the program may end.
// The emulator window implements it; the empty default is "no run".
struct EmulatorRun {
    virtual ~EmulatorRun() = default;
    virtual bool Running() const { return false; }
    virtual void Stop() {}  // the run returns at its next look at the machine
};

}  // namespace q5
