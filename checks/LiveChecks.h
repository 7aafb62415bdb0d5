// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/RunChecks.h"
#include "emulator/ExecutionObserver.h"
#include "isa/Word.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

struct Machine;

// A hint with the instruction count it was found at: the instruction it is about is the
// At-th since the machine was made (Machine::Executed after it).
struct TimedHint {
    CheckHint Hint;
    std::uint64_t At = 0;
};

// The checks of a run that can travel back and forth on its timeline. The emulator window
// runs instructions again silently when it jumps or steps back, and again when it steps
// forward over a recorded future; the checks see an instruction only the first time it
// runs, at a count past every one checked before, so a hint is found once. Each keeps its
// count, so the window shows the hints up to where the machine stands.
//
// A run that begins where the checks left off shows them its instructions directly (the
// observer RunBegins returns is the RunChecks itself), so it runs as fast as q5 run --checks;
// one that begins before, over a recorded future, goes through this class, which passes on
// only the instructions past the last one checked.
//
// Running anew from an earlier position (a hand edit or input there drops the recorded
// future) leaves the hints of the dropped future out and goes on trusting what the checks
// cannot know of the new one (RunChecks::StartOverTrusting); so does a run the checks did
// not see (every switch off).
class LiveChecks : public ExecutionObserver {
public:
    // Right after the opening, as RunChecks is made.
    void Begin(const Machine& machine);
    // The checks just begun, for a host that knows more of the start than the machine
    // shows (a test case's start values and fixture): between Begin and the first run.
    RunChecks& AtStart() { return *m_checks; }
    // Before a step or run the user starts; recordedEnd is the timeline's end, which a
    // future dropped since the last run has moved before what was checked. The observer to
    // set for the run.
    ExecutionObserver* RunBegins(const Machine& machine, std::uint64_t recordedEnd);
    void BeforeInstruction(const Machine& machine) override;

    // An input or hand edit at the machine's present count, after it was applied.
    void RegisterTypedIn(const Machine& machine, int row);
    void WordTypedIn(const Machine& machine, Word address);
    void RamCleared(const Machine& machine);
    // What outside the program can end a wait: the window tells it at the opening and
    // whenever the clock starts or stops or "RO?" changes; it holds across openings.
    void SetInterruptSources(const InterruptSources& sources);

    // In the order found, which is the order of their counts.
    const std::vector<TimedHint>& Hints();
    // How many of them were found at or before the count.
    std::size_t FoundBy(std::uint64_t count);

private:
    void TakeNewHints();
    std::uint64_t Checked() const { return m_base + m_checks->Seen(); }  // the last count checked
    bool AtFrontier(const Machine& machine) const;

    std::optional<RunChecks> m_checks;
    std::uint64_t m_base = 0;   // the count before the first instruction m_checks saw
    std::uint64_t m_count = 0;  // the instruction about to run, in a run over a recorded future
    std::size_t m_taken = 0;    // of m_checks' hints
    std::vector<TimedHint> m_hints;
    InterruptSources m_sources;
};

}  // namespace q5
