// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EmulatorView.h"
#include "emulator/EventPump.h"
#include "emulator/Machine.h"
#include "emulator/Opening.h"
#include "options/OptionSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Records the view and editor calls that matter to the tests, in order, as short texts.
struct RecordingView : q5::EmulatorView, q5::SourceLineMarks {
    std::vector<std::string> Calls;
    std::vector<QString> Messages;  // lines and message boxes as they arrive

    void Record(std::string call) { Calls.push_back(std::move(call)); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(Calls.begin(), Calls.end(), call)); }

    void ShowRegister(int row) override { Record("ShowRegister(" + std::to_string(row) + ")"); }
    void ShowStackPointer() override { Record("ShowStackPointer"); }
    void ShowEpc() override { Record("ShowEpc"); }
    void ShowCarry() override { Record("ShowCarry"); }
    void SetGridsEditable(bool on) override { Record(on ? "GridsEditable" : "GridsLocked"); }
    void SetStepButtonsEnabled(bool on) override { Record(on ? "StepButtonsOn" : "StepButtonsOff"); }
    void ShowInterruptEnabled(bool on) override { Record(on ? "InterruptOn" : "InterruptOff"); }
    void PaintDisplay() override { Record("PaintDisplay"); }
    void ShowMmuRegister(int index) override { Record("ShowMmuRegister(" + std::to_string(index) + ")"); }
    void MarkMoved(q5::MarkKind kind, std::int32_t from, std::int32_t to) override
    {
        static const char* const names[] = {"RomRead", "RamRead", "RamWrite"};
        Record(std::string("Mark ") + names[static_cast<int>(kind)] + " " + std::to_string(from) + "->" +
               std::to_string(to));
    }
    void MessageAdded(const QString& line) override { Messages.push_back(line); }
    void ShowMessageBox(const QString& text) override { Messages.push_back("BOX" + text); }
    void SetActiveLine(int line) override { Record("SetActiveLine(" + std::to_string(line) + ")"); }
    void ResetActiveLine() override { Record("ResetActiveLine"); }
};

// Runs handlers between two instructions: Actions[n] runs after the n-th instruction of
// the run (counting from 1) and may change anything. It stops the run after Limit
// instructions so that no test can hang.
struct ScriptedPump : q5::EventPump {
    std::map<std::uint64_t, std::function<void()>> Actions;
    std::uint64_t Executed = 0;
    std::uint64_t Calls = 0;
    std::uint64_t Limit = 100000;
    q5::Machine* Target = nullptr;

    std::uint64_t InstructionsBeforeEvents() override { return 1; }
    void ProcessEvents() override;
};

// A fresh machine per test with the recording view and the scripted pump attached.
class MachineTest : public ::testing::Test {
protected:
    q5::OptionSet Options;
    bool ExtendedOps = false;
    RecordingView View;
    ScriptedPump Pump;
    std::unique_ptr<q5::Machine> Owned = std::make_unique<q5::Machine>(Options, ExtendedOps);
    q5::Machine& machine = *Owned;

    MachineTest()
    {
        machine.View = &View;
        machine.Editor = &View;
        machine.Pump = &Pump;
        Pump.Target = &machine;
    }

    // Opens the machine on words placed from origin on; word i comes from source line i + 1.
    void Open(const std::vector<q5::Word>& words, q5::Word origin = 0)
    {
        q5::CodeList code{{origin, true, 0}};
        for (std::size_t i = 0; i < words.size(); ++i) code.push_back({words[i], false, static_cast<q5::Word>(i + 1)});
        OpenEmulator(machine, code);
        View.Calls.clear();
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const QString& line : View.Messages) texts.push_back(line.toStdString());
        return texts;
    }

    std::vector<std::string> TerminalLines() const
    {
        std::vector<std::string> lines;
        for (const QString& line : machine.Terminal.Lines) lines.push_back(line.toStdString());
        return lines;
    }
};
