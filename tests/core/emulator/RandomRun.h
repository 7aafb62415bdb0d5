// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShownValues.h"

#include "emulator/BackStep.h"
#include "emulator/EventPump.h"
#include "emulator/Machine.h"
#include "options/OptionSet.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

// A random program with everything around it: options, registers, memory, a breakpoint
// and requests (keys, clock ticks, the Interrupt button) between its instructions. The same
// seed makes the same program, so a run can be repeated on a fresh machine.
struct RandomProgram {
    enum class Input { Button, Clock, Key };
    struct Request {
        std::uint64_t Before;  // arrives when this many instructions have been executed
        Input Kind;
        std::uint8_t Key;
    };

    explicit RandomProgram(std::uint32_t seed);

    q5::OptionSet Options;
    bool ExtendedOps = false;
    bool Animation = true;
    bool BreakOnError = false;
    bool Go = false;  // run by Go in batches instead of single steps
    std::int32_t BreakpointLine = q5::NoEditorLine;
    std::vector<q5::Word> Words;     // loaded from address 0, line i + 1 for word i
    std::vector<q5::Word> RamWords;  // stored from 0x8000 on before the run
    std::array<q5::Word, 16> Registers{};
    std::vector<Request> Requests;  // in the order they arrive
    std::uint32_t BatchSeed = 0;
};

// One machine running a RandomProgram, with the shown-values view attached.
class RandomRun : q5::EventPump {
public:
    RandomRun(const RandomProgram& program, bool journal);

    // Executes instructions until Executed() reaches target, delivering the program's
    // requests on the way (those due before instruction number target + 1 only).
    void RunTo(std::uint64_t target);
    // Executes count more instructions without delivering requests: after back-steps the
    // journal replays them.
    void RunOn(std::uint64_t count);
    // A back-step; Executed() follows it.
    q5::BackStepResult StepBack();

    std::uint64_t Executed() const { return m_executed; }
    q5::Machine& Machine() { return *m_machine; }
    const ShownValues& Shown() const { return m_shown; }

private:
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    void DeliverRequestsDue();
    void Execute(std::uint64_t target, bool deliver);

    const RandomProgram& m_program;
    q5::OptionSet m_options;
    bool m_extendedOps;
    std::unique_ptr<q5::Machine> m_machine;
    ShownValues m_shown;
    std::mt19937 m_batches;
    std::uint64_t m_executed = 0;
    std::uint64_t m_runBase = 0;
    std::uint64_t m_target = 0;
    bool m_deliver = true;
    std::size_t m_nextRequest = 0;
};
