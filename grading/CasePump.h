#pragma once

#include "emulator/EventPump.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

struct Machine;
struct TestCase;

// A case's event pump, as q5 run's: between two instructions it ends the run at the
// case's limit, posts a clock tick every ClockEvery instructions and types the input,
// one character per interrupt, while the interrupt enable is on.
class CasePump : public EventPump {
public:
    CasePump(Machine& machine, const TestCase& testCase);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    bool LimitReached() const { return m_limitReached; }

private:
    Machine& m_machine;
    const TestCase& m_case;
    std::size_t m_nextInput = 0;
    std::uint64_t m_executed = 0;
    std::uint64_t m_sinceTick = 0;
    std::uint64_t m_budget = 0;  // instructions granted before the current call
    bool m_limitReached = false;
};

}  // namespace q5
