// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapCallStack.h"

#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"

using namespace q5;

namespace {

// A word as the instruction fetch reads it, without the marks a fetch moves.
Word WordAt(const Machine& machine, Word address)
{
    return PeekWord(machine, machine.Options->MMUopt ? MmuTranslate(machine, address) : address);
}

}  // namespace

void SettleCalls(DapCalls& calls, Word pc)
{
    if (!calls.empty() && calls.back().Return == pc) calls.pop_back();
}

bool IsCallAt(const Machine& machine, Word address)
{
    const unsigned group = GroupOf(WordAt(machine, address));
    return group == GroupOf(BaseJSR) || group == GroupOf(BaseBSRI);
}

// Replaces whatever was known with a single entry without open calls. This entry is the one that
// thinning spares and that LatestAtOrBefore falls back on.
void DapCallHistory::Begin(std::uint64_t start) { m_known = {{start, {}}}; }

void DapCallHistory::Note(std::uint64_t count, const DapCalls& calls)
{
    m_known.insert_or_assign(count, calls);
    if (m_known.size() <= MostCheckpoints) return;
    // Thin out every second one after the start: a look then runs at most twice as far.
    bool drop = false;
    for (auto it = std::next(m_known.begin()); it != m_known.end();) {
        // Of the counts start, a, b, c, d this keeps start, a and c.
        it = drop ? m_known.erase(it) : std::next(it);
        drop = !drop;
    }
}

std::map<std::uint64_t, DapCalls>::const_iterator DapCallHistory::LatestAtOrBefore(std::uint64_t count) const
{
    auto after = m_known.upper_bound(count);
    return after == m_known.begin() ? m_known.begin() : std::prev(after);
}

// The entry at count itself stays, since it describes the calls before that instruction runs.
void DapCallHistory::ForgetAfter(std::uint64_t count) { m_known.erase(m_known.upper_bound(count), m_known.end()); }

void DapCallTracker::Start(std::uint64_t count, DapCalls calls)
{
    m_count = count;
    m_calls = std::move(calls);
}

void DapCallTracker::BeforeInstruction(const Machine& machine)
{
    // Noted before the count rises and before the calls are settled, so a run resumed from this
    // entry handles the instruction itself, once.
    if (m_count % DapCallHistory::CheckpointEvery == 0) m_history.Note(m_count, m_calls);
    ++m_count;
    const Word pc = machine.PC;
    // Settling must come before the push, as the instruction at a return address may be a call
    // too. With a JSR at 0x0100 and another at 0x0102, the first call is closed before the second
    // opens; otherwise the second would bury it.
    SettleCalls(m_calls, pc);
    const Word instruction = WordAt(machine, pc);
    const auto next = static_cast<Word>(pc + 2);
    const auto target = static_cast<Word>(next + BranchDisplacement(instruction));
    if (GroupOf(instruction) == GroupOf(BaseJSR))
        m_calls.push_back({pc, next, target});
    else if (GroupOf(instruction) == GroupOf(BaseBSRI))  // the word at the target holds the entry
        m_calls.push_back({pc, next, WordAt(machine, target)});
    else
        return;
    // One call is added at a time, so dropping the outermost one restores the limit.
    if (m_calls.size() > DeepestCalls) m_calls.erase(m_calls.begin());
}
