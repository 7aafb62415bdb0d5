// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EmulatorView.h"
#include "emulator/Machine.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

// A view that keeps what the emulator window would show after the calls it received: each
// call copies the values it announces, as the window's cells, labels and terminal do. Two
// runs that leave equal ShownValues leave equal windows.
struct ShownValues : q5::EmulatorView, q5::SourceLineMarks {
    const q5::Machine* M = nullptr;
    std::array<q5::Word, 20> Rows{};
    QString CarryLabel;
    std::array<std::int32_t, 3> Marks{};
    std::vector<q5::Word> Cells = std::vector<q5::Word>(q5::MemoryWords);  // by word index
    std::array<q5::Word, q5::MmuRegisterCount> Mmu{};
    q5::Word Display = 0;
    std::deque<QString> TerminalLines;
    std::int64_t DroppedLines = 0;
    bool InterruptButton = false;
    std::deque<QString> Messages;
    int ActiveLine = -1;

    // Starts from the machine as its window shows it after an opening.
    void Load(const q5::Machine& machine);

    void ShowRegister(int row) override;
    void ShowStackPointer() override { ShowRegister(q5::SpRow); }
    void ShowEpc() override { ShowRegister(q5::EpcRow); }
    void RefreshAfterStep(bool followSource) override;
    void ShowCarry() override { CarryLabel = M->Carry ? QStringLiteral("1") : QStringLiteral("0"); }
    void ShowPcReset() override { Rows[q5::PcRow] = 0; }
    void ShowCarryUnknown() override { CarryLabel = QStringLiteral("????"); }
    void MarkMoved(q5::MarkKind kind, std::int32_t, std::int32_t to) override
    {
        Marks[static_cast<std::size_t>(kind)] = to;
    }
    void NoteWrite(q5::Word address, q5::Word value) override { Cells[q5::MemoryIndex(address)] = value; }
    void ShowMmuRegister(int index) override
    {
        Mmu[static_cast<std::size_t>(index)] = M->MmuRegisters[static_cast<std::size_t>(index)];
    }
    void PaintDisplay() override { Display = M->DisplayValue; }
    void TerminalCleared() override;
    void TerminalLineChanged(int index) override;
    void TerminalLinesDropped(int count) override;
    void TerminalLinesRemoved(int count) override;
    void TerminalRestored() override;
    void ShowInterruptEnabled(bool on) override { InterruptButton = on; }
    void MessageAdded(const QString& line) override { Messages.push_back(line); }
    void MessagesRemoved(int oldestCount) override { Messages.erase(Messages.begin(), Messages.begin() + oldestCount); }
    void MessagesRestored() override { Messages = M->Messages.Lines; }
    void SetActiveLine(int line) override { ActiveLine = line; }
    void ResetActiveLine() override { ActiveLine = -1; }
};

// Which parts of a comparison count. The window repaints the register rows, the memory
// cells and the marks only with Animation; without it they may show older values.
struct Compared {
    bool Animated = true;
    bool ActiveLine = true;
};

// The first difference between two views or two machines, or an empty text when equal.
std::string ShownDifference(const ShownValues& a, const ShownValues& b, Compared what);
std::string MachineDifference(const q5::Machine& a, const q5::Machine& b, Compared what);
