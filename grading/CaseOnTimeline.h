// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/CasePump.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

class Timeline;

// A case's input and clock in the emulator window, where the user steps, stops at
// breakpoints and goes back: the looks fall on the instruction counts where the grader's
// run makes them, the ticks and keys go onto the window's timeline (so going back and
// forward brings them again, from the timeline, not from here), and where the input stands
// is found again after any travel from a log of its changes.
class CaseOnTimeline : public CasePump {
public:
    CaseOnTimeline(Machine& machine, Timeline& timeline, const TestCase& testCase);

    // A look still due at the present count (a run that stopped on it) comes first.
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    // Before a single step: the look a run would make here.
    void BeforeStep() { LookHere(); }

protected:
    void Tick() override;
    void Type(std::uint8_t key) override;

private:
    struct Change {
        std::uint64_t Count;  // since the case's start
        CaseInputState State;
    };

    // The state before the look at the present count and where the next look falls.
    void Sync();
    void LookHere();
    bool TickedHere() const;

    Timeline& m_timeline;
    std::vector<Change> m_changes;  // by count, the start first: the state after each look that changed it
    std::uint64_t m_knownEnd = 0;   // the timeline's end at the last look: less now means a new future
    std::uint64_t m_syncedAt = ~std::uint64_t{0};
    std::uint64_t m_nextLook = 0;
    std::optional<CaseInputState> m_changedHere;   // what the look at the present count made of it, once made
    std::uint64_t m_lookedAt = ~std::uint64_t{0};  // the look at this count is made
};

}  // namespace q5
