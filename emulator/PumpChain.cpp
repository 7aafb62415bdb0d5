// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/PumpChain.h"

#include "emulator/Machine.h"

#include <algorithm>

namespace q5 {

void PumpChain::Follow(EventPump* follower)
{
    m_follower = follower;
    m_followerLeft = 0;
}

std::uint64_t PumpChain::InstructionsBeforeEvents()
{
    // A run that stopped within a batch left no call to settle it: the next run asks both afresh.
    if (m_machine.Executed != m_settled) m_firstLeft = m_followerLeft = 0;
    if (m_firstLeft == 0) m_firstLeft = m_first.InstructionsBeforeEvents();
    m_batchStart = m_machine.Executed;
    if (!m_follower) return m_firstLeft;
    if (m_followerLeft == 0) m_followerLeft = m_follower->InstructionsBeforeEvents();
    return std::min(m_firstLeft, m_followerLeft);
}

void PumpChain::ProcessEvents()
{
    const std::uint64_t done = m_machine.Executed - m_batchStart;
    m_firstLeft -= std::min(m_firstLeft, done);
    m_followerLeft -= std::min(m_followerLeft, done);
    m_settled = m_machine.Executed;
    if (m_follower && m_followerLeft == 0) m_follower->ProcessEvents();
    if (m_firstLeft == 0) m_first.ProcessEvents();
}

}  // namespace q5
