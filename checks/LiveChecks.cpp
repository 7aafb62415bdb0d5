// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/LiveChecks.h"

#include "emulator/Machine.h"

#include <algorithm>

namespace q5 {

void LiveChecks::Begin(const Machine& machine)
{
    m_checks.emplace(machine);
    m_checks->SetInterruptSources(m_sources);
    m_base = m_count = machine.Executed;
    m_taken = 0;
    m_hints.clear();
}

void LiveChecks::SetInterruptSources(const InterruptSources& sources)
{
    m_sources = sources;
    if (m_checks) m_checks->SetInterruptSources(sources);
}

ExecutionObserver* LiveChecks::RunBegins(const Machine& machine, std::uint64_t recordedEnd)
{
    if (!m_checks) Begin(machine);
    TakeNewHints();
    // A dropped future, or instructions that ran while nobody showed them to the checks:
    // what the checks know is not of the past the machine now has.
    const std::uint64_t checked = Checked();
    const bool dropped = recordedEnd < checked;
    const bool unseen = machine.Executed > checked;
    if (dropped || unseen) {
        const std::uint64_t from = dropped ? recordedEnd : machine.Executed;
        m_hints.erase(
            std::find_if(m_hints.begin(), m_hints.end(), [from](const TimedHint& hint) { return hint.At > from; }),
            m_hints.end());
        m_checks->StartOverTrusting(machine);
        m_taken = 0;
        m_base = from;
    }
    m_count = machine.Executed;
    if (m_count == Checked()) return &*m_checks;
    return this;
}

// Over a recorded future: counted here, since the run adds its count to Executed only at the
// end of a batch.
void LiveChecks::BeforeInstruction(const Machine& machine)
{
    if (++m_count <= Checked()) return;
    m_checks->RunChecks::BeforeInstruction(machine);
}

void LiveChecks::TakeNewHints()
{
    if (!m_checks) return;
    const std::vector<CheckHint>& found = m_checks->Hints();
    for (; m_taken < found.size(); ++m_taken) {
        const CheckHint& hint = found[m_taken];
        // A check starting over forgets what it reported; the list keeps one row per place.
        const bool known = std::any_of(m_hints.begin(), m_hints.end(), [&hint](const TimedHint& kept) {
            return kept.Hint.Kind == hint.Kind && kept.Hint.Address == hint.Address;
        });
        if (!known && m_hints.size() < RunChecks::MaxHints) m_hints.push_back({hint, m_base + hint.Seen});
    }
}

const std::vector<TimedHint>& LiveChecks::Hints()
{
    TakeNewHints();
    return m_hints;
}

bool LiveChecks::AtFrontier(const Machine& machine) const { return m_checks && machine.Executed == Checked(); }

// Edits at an earlier position start a new future, which the next run begins trusting.
void LiveChecks::RegisterTypedIn(const Machine& machine, int row)
{
    if (AtFrontier(machine)) m_checks->RegisterTypedIn(row);
}

void LiveChecks::WordTypedIn(const Machine& machine, Word address)
{
    if (AtFrontier(machine)) m_checks->WordTypedIn(address);
}

void LiveChecks::RamCleared(const Machine& machine)
{
    if (AtFrontier(machine)) m_checks->RamCleared();
}

std::size_t LiveChecks::FoundBy(std::uint64_t count)
{
    TakeNewHints();
    return static_cast<std::size_t>(
        std::upper_bound(m_hints.begin(), m_hints.end(), count,
                         [](std::uint64_t at, const TimedHint& hint) { return at < hint.At; }) -
        m_hints.begin());
}

}  // namespace q5
