// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/ExecutionObserver.h"
#include "isa/Word.h"

#include <cstdint>
#include <map>
#include <vector>

namespace q5 {
struct Machine;
}

// A subroutine call that has not returned yet.
struct DapCall {
    q5::Word Call;    // the JSR or BSRI
    q5::Word Return;  // what the call left in R15
    q5::Word Entry;   // the subroutine's first instruction
};
// The open calls, the outermost first.
using DapCalls = std::vector<DapCall>;

// The call that returns when the PC arrives at its return address is no longer open. One
// arrival closes one call, so a recursion unwinds call by call.
void SettleCalls(DapCalls& calls, q5::Word pc);
// Whether the instruction at the address is a JSR or BSRI, read without moving a mark.
bool IsCallAt(const q5::Machine& machine, q5::Word address);

// The open calls known at instruction counts (Machine::Executed), before that count's
// instruction is looked at. A position in between is found by running the history from the
// latest known count before it; counts beyond a changed past are forgotten.
class DapCallHistory {
public:
    // Known counts are kept this far apart on a long run, so a later look runs few again.
    static constexpr std::uint64_t CheckpointEvery = std::uint64_t{1} << 20;
    static constexpr std::size_t MostCheckpoints = 4096;

    void Begin(std::uint64_t start);
    void Note(std::uint64_t count, const DapCalls& calls);
    // The latest known count at or before `count`, there is always one after Begin.
    std::map<std::uint64_t, DapCalls>::const_iterator LatestAtOrBefore(std::uint64_t count) const;
    void ForgetAfter(std::uint64_t count);

private:
    std::map<std::uint64_t, DapCalls> m_known;
};

// Follows the calls while the machine executes, instruction by instruction: a JSR or BSRI
// opens a call, the arrival at its return address closes it. Counts its instructions itself,
// since a batch adds them to Machine::Executed only at its end.
class DapCallTracker : public q5::ExecutionObserver {
public:
    // A program that uses JSR as a plain jump never returns; its oldest calls are dropped.
    static constexpr std::size_t DeepestCalls = 1000;

    DapCallTracker(DapCallHistory& history) : m_history(history) {}
    void Start(std::uint64_t count, DapCalls calls);
    void BeforeInstruction(const q5::Machine& machine) override;

    const DapCalls& Calls() const { return m_calls; }
    std::uint64_t Count() const { return m_count; }

private:
    DapCallHistory& m_history;
    DapCalls m_calls;
    std::uint64_t m_count = 0;
};
