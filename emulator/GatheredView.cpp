// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/GatheredView.h"

namespace q5 {

// Collects view calls as flags, bit sets, mark ends and a list of written words, which ShowAll
// then replays once each to the target. Values are read from the machine only during that replay,
// so ShowAll belongs after the last step. The notes are not cleared by it.
GatheredView::GatheredView(EmulatorView& target) : m_target(target), m_wordNoted(MemoryWords, false) {}

void GatheredView::MarkMoved(MarkKind kind, std::int32_t from, std::int32_t to)
{
    MarkMove& mark = m_marks[static_cast<int>(kind)];
    // Only the first move sets From: 5 to 8, then 8 to 3, is replayed as 5 to 3.
    if (!mark.Moved) mark.From = from;
    mark.Moved = true;
    mark.To = to;
}

void GatheredView::NoteWrite(Word address, Word)
{
    const auto index = static_cast<std::uint16_t>(MemoryIndex(address));
    // The flag keeps a word from being listed twice, however often it is written.
    if (m_wordNoted[index]) return;
    m_wordNoted[index] = true;
    m_words.push_back(index);
}

void GatheredView::ShowAll(const Machine& machine)
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows.test(row)) m_target.ShowRegister(static_cast<int>(row));
    if (m_stackPointer) m_target.ShowStackPointer();
    if (m_epc) m_target.ShowEpc();
    if (m_carry) {
        if (machine.ForceCarryRefresh)
            m_target.ShowCarryUnknown();
        else
            m_target.ShowCarry();
    }
    for (int kind = 0; kind < 3; ++kind)
        if (m_marks[kind].Moved) m_target.MarkMoved(static_cast<MarkKind>(kind), m_marks[kind].From, m_marks[kind].To);
    // Word index 3 becomes byte address 6 again.
    for (const std::uint16_t index : m_words) m_target.NoteWrite(static_cast<Word>(index * 2), machine.Memory[index]);
    for (std::size_t index = 0; index < m_mmu.size(); ++index)
        if (m_mmu.test(index)) m_target.ShowMmuRegister(static_cast<int>(index));
    if (m_display) m_target.PaintDisplay();
    if (m_terminal) m_target.TerminalRestored();
    if (m_interruptEnable) m_target.ShowInterruptEnabled(machine.InterruptEnable);
    if (m_messages) m_target.MessagesRestored();
}

}  // namespace q5
