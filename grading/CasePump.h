// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"
#include "grading/TestPlan.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

struct Machine;

// Where a case's input stands: which key comes next and what its moment waits for. Counts are
// instructions since the case's start.
struct CaseInputState {
    std::size_t Entry = 0;  // the next key: Input[Entry].Keys[Key]
    std::size_t Key = 0;
    std::uint64_t TypedAt = 0;     // when the last key went in
    bool AwaitingReturn = false;   // a key went in and its handler has not returned yet
    std::uint64_t ReturnedAt = 0;  // when the last handler returned
    qsizetype OutputBefore = 0;    // where the terminal text is searched from: after the text waited for last
    bool LimitReached = false;
    bool operator==(const CaseInputState&) const = default;
};

// A case's events between two instructions: the end after its limit, a clock tick every
// ClockEvery instructions, and its input, each key typed once its moment has come and the
// interrupt enable is on, as a person at the keyboard would: after the program is ready.
// It counts by the machine's own instruction count from where it was made, and looks at the
// machine at the end of every batch it asked for, so it may also follow a run that steps,
// stops at breakpoints and goes back (CaseOnTimeline).
class CasePump : public EventPump {
public:
    CasePump(Machine& machine, const TestCase& testCase);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    bool LimitReached() const { return m_state.LimitReached; }
    // Instructions since the case's start.
    std::uint64_t Count() const;

protected:
    // How a look ends the run, ticks the clock and types a key; the emulator window puts the
    // tick and the key on its timeline instead.
    virtual void ReachLimit();
    virtual void Tick();
    virtual void Type(std::uint8_t key);

    // What the look at count does: the limit, the clock, the input.
    void Look(std::uint64_t count);
    // Instructions from count to the next look, for the state as it is.
    std::uint64_t Budget(std::uint64_t count) const;
    const CaseInputState& State() const { return m_state; }
    void Restore(const CaseInputState& state);
    std::uint64_t Start() const { return m_start; }

    Machine& m_machine;

private:
    bool InputPending() const { return m_state.Entry < m_input.size(); }
    // The count at which the next key may go in; none while it waits on output or on its
    // handler's return.
    std::optional<std::uint64_t> NextKeyDue() const;
    bool OutputShown();  // and moves past the text it found
    void TypeKeys(std::uint64_t count);

    const std::vector<TimedInput>& m_input;
    const std::optional<std::uint64_t> m_clockEvery;
    const std::uint64_t m_limit;
    const std::uint64_t m_start;  // the machine's count at the case's start
    CaseInputState m_state;
    // The terminal as last looked at (characters, lines, dropped lines): its text is built
    // again only when this changed.
    std::int64_t m_seenCharacters = -1;
    std::size_t m_seenLines = 0;
    std::int64_t m_seenDropped = 0;
};

}  // namespace q5
