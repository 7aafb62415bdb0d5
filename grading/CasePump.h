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

// A case's events between two instructions: the end after its limit, a clock tick every
// ClockEvery instructions, and its input, each key typed once its moment has come and the
// interrupt enable is on, as a person at the keyboard would: after the program is ready.
class CasePump : public EventPump {
public:
    CasePump(Machine& machine, const TestCase& testCase);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    bool LimitReached() const { return m_limitReached; }

private:
    bool InputPending() const { return m_entry < m_input.size(); }
    // The instruction count at which the next key may go in; none while it waits on output
    // or on its handler's return.
    std::optional<std::uint64_t> NextKeyDue() const;
    bool OutputShown();  // and moves past the text it found
    void TypeKeys();

    Machine& m_machine;
    const std::vector<TimedInput>& m_input;
    const std::optional<std::uint64_t> m_clockEvery;
    const std::uint64_t m_limit;
    std::size_t m_entry = 0;  // the next key: m_input[m_entry].Keys[m_key]
    std::size_t m_key = 0;
    std::uint64_t m_executed = 0;
    std::uint64_t m_sinceTick = 0;
    std::uint64_t m_budget = 0;
    std::uint64_t m_typedAt = 0;     // the instruction count when the last key went in
    bool m_awaitingReturn = false;   // a key went in and its handler has not returned yet
    std::uint64_t m_returnedAt = 0;  // when the last handler returned
    qsizetype m_outputBefore = 0;    // where the terminal text is searched from: after the text waited for last
    // The terminal as last looked at (characters, lines, dropped lines): its text is built
    // again only when this changed.
    std::int64_t m_seenCharacters = -1;
    std::size_t m_seenLines = 0;
    std::int64_t m_seenDropped = 0;
    bool m_limitReached = false;
};

}  // namespace q5
