#include "grading/CasePump.h"

#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"
#include "grading/TestPlan.h"

#include <algorithm>

namespace q5 {

CasePump::CasePump(Machine& machine, const TestCase& testCase) : m_machine(machine), m_case(testCase) {}

std::uint64_t CasePump::InstructionsBeforeEvents()
{
    std::uint64_t budget = m_case.Limit - m_executed;
    if (m_case.ClockEvery) budget = std::min(budget, *m_case.ClockEvery - m_sinceTick);
    // Waiting input goes in as soon as RFI enables interrupts, so look after every instruction.
    if (m_nextInput < m_case.Input.size()) budget = std::min<std::uint64_t>(budget, 1);
    m_budget = budget;
    return budget;
}

void CasePump::ProcessEvents()
{
    // Called only while the machine runs, so the whole budget was executed.
    m_executed += m_budget;
    m_sinceTick += m_budget;
    if (m_executed >= m_case.Limit) {
        m_limitReached = true;
        Stop(m_machine);
        return;
    }
    if (m_case.ClockEvery && m_sinceTick >= *m_case.ClockEvery) {
        m_sinceTick = 0;
        ClockTickRequest(m_machine);
    }
    if (m_nextInput < m_case.Input.size() && InterruptEnabled(m_machine))
        TerminalKeyRequest(m_machine, m_case.Input[m_nextInput++]);
}

}  // namespace q5
