// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/EventPump.h"
#include "emulator/Machine.h"
#include "emulator/RunControl.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// Wraps the emulator window's own event pump for a test. It counts the instructions the
// window's runs execute, lets a test act when the run reaches a chosen instruction
// (instead of after some milliseconds, which a loaded machine stretches), and stops a run
// that goes past its step bound and fails the test, so a program that never halts under a
// fault ends the test within seconds. Between two instructions it hands over to the window's
// pump first, as the window does, then to the test's action.
class TestPump : public q5::EventPump {
public:
    // Far more than a window test runs (a few thousand instructions until its action),
    // little enough that a program printing without end reaches it within seconds: the
    // window's terminal lets such a program run only some ten thousand a second.
    static constexpr std::uint64_t DefaultStepBound = 50'000;

    void Wrap(q5::Machine& machine)
    {
        m_machine = &machine;
        m_window = machine.Pump;
        machine.Pump = this;
        m_executed = 0;
        m_stepBound = DefaultStepBound;
        m_actions.clear();
    }

    // For a test whose program waits for the real clock: it loops for as long as the
    // ticks take to come, which a loaded machine stretches.
    void AllowSteps(std::uint64_t bound) { m_stepBound = bound; }

    // Runs `action` between two instructions once `count` more instructions have run from
    // now on, in this run or the next ones; several may wait, each runs once.
    void After(std::uint64_t count, std::function<void()> action)
    {
        m_actions.emplace(m_executed + count, std::move(action));
    }

    std::uint64_t InstructionsBeforeEvents() override
    {
        const std::uint64_t toBound = m_executed <= m_stepBound ? m_stepBound + 1 - m_executed : 1;
        std::uint64_t batch = std::min(m_window->InstructionsBeforeEvents(), toBound);
        if (!m_actions.empty()) {
            const std::uint64_t due = m_actions.begin()->first;
            batch = std::min(batch, due > m_executed ? due - m_executed : 1);
        }
        m_batch = batch;
        return batch;
    }

    // Only called when the whole batch has run: a run that stops on the way never comes here.
    void ProcessEvents() override
    {
        m_executed += m_batch;
        m_window->ProcessEvents();
        while (!m_actions.empty() && m_actions.begin()->first <= m_executed) {
            const auto action = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            action();
        }
        if (m_executed > m_stepBound && !m_machine->Stopped) {
            QTest::qFail("the program ran past the test's step bound", __FILE__, __LINE__);
            q5::Stop(*m_machine);
        }
    }

private:
    q5::Machine* m_machine = nullptr;
    q5::EventPump* m_window = nullptr;
    std::uint64_t m_executed = 0;
    std::uint64_t m_batch = 0;
    std::uint64_t m_stepBound = DefaultStepBound;
    std::multimap<std::uint64_t, std::function<void()>> m_actions;
};
