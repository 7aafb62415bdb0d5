// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/OutputLimit.h"

#include "emulator/Machine.h"
#include "emulator/RunControl.h"

namespace q5 {

void OutputLimit::TerminalCleared() { m_characters = m_machine.Terminal.Characters; }

void OutputLimit::TerminalLinesDropped(int /*count*/) { m_characters = m_machine.Terminal.Characters; }

void OutputLimit::TerminalLineChanged(int /*index*/)
{
    const std::int64_t now = m_machine.Terminal.Characters;
    // No character more: a new line (or a backspace, which is output all the same).
    m_printed += now > m_characters ? std::uint64_t(now - m_characters) : 1;
    m_characters = now;
    if (m_printed > m_limit && !m_reached) {
        m_reached = true;
        Stop(m_machine);
    }
}

}  // namespace q5
