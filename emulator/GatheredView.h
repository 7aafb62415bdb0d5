// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EmulatorView.h"
#include "emulator/Machine.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace q5 {

// Stands in for the window's view during a long series of back-steps: it notes what changed
// and, at the end, tells the window once per register, cell, mark and device, with the
// values the machine holds then. A million back-steps so cost the window no more than one.
class GatheredView : public EmulatorView {
public:
    explicit GatheredView(EmulatorView& target);

    // Hands everything noted to the target view.
    void ShowAll(const Machine& machine);

    void ShowRegister(int row) override { m_rows.set(static_cast<std::size_t>(row)); }
    void ShowStackPointer() override { m_stackPointer = true; }
    void ShowEpc() override { m_epc = true; }
    void ShowCarry() override { m_carry = true; }
    void ShowCarryUnknown() override { m_carry = true; }
    void MarkMoved(MarkKind kind, std::int32_t from, std::int32_t to) override;
    void NoteWrite(Word address, Word value) override;
    void ShowMmuRegister(int index) override { m_mmu.set(static_cast<std::size_t>(index)); }
    void PaintDisplay() override { m_display = true; }
    void TerminalCleared() override { m_terminal = true; }
    void TerminalLineChanged(int) override { m_terminal = true; }
    void TerminalLinesDropped(int) override { m_terminal = true; }
    void TerminalLinesRemoved(int) override { m_terminal = true; }
    void TerminalRestored() override { m_terminal = true; }
    void ShowInterruptEnabled(bool) override { m_interruptEnable = true; }
    void MessageAdded(const QString&) override { m_messages = true; }
    void MessagesRemoved(int) override { m_messages = true; }
    void MessagesRestored() override { m_messages = true; }

    // What a back-step never reports goes straight through.
    void RefreshAfterStep(bool followSource) override { m_target.RefreshAfterStep(followSource); }
    void ShowPcReset() override { m_target.ShowPcReset(); }
    void SetGridsEditable(bool on) override { m_target.SetGridsEditable(on); }
    void SetStepButtonsEnabled(bool on) override { m_target.SetStepButtonsEnabled(on); }
    void ShowMessagesWindow() override { m_target.ShowMessagesWindow(); }
    void ShowMessageBox(const QString& text) override { m_target.ShowMessageBox(text); }
    void BringMessagesToFront() override { m_target.BringMessagesToFront(); }

private:
    struct MarkMove {
        bool Moved = false;
        std::int32_t From = NoMark;  // where the window last painted it
        std::int32_t To = NoMark;
    };

    EmulatorView& m_target;
    std::bitset<32> m_rows;
    std::bitset<MmuRegisterCount> m_mmu;
    std::vector<bool> m_wordNoted;
    std::vector<std::uint16_t> m_words;  // word indices, each once
    MarkMove m_marks[3];
    bool m_stackPointer = false;
    bool m_epc = false;
    bool m_carry = false;
    bool m_display = false;
    bool m_terminal = false;
    bool m_interruptEnable = false;
    bool m_messages = false;
};

}  // namespace q5
