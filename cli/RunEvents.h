#pragma once

#include "cli/Arguments.h"
#include "emulator/EmulatorView.h"
#include "emulator/EventPump.h"

#include <cstdint>
#include <ostream>

struct Machine;

// q5 run's view: nothing is drawn; every line the messages window would get, and the
// message box of a full list, goes to err at once.
class RunMessagesView : public EmulatorView {
public:
    explicit RunMessagesView(std::ostream& err) : m_err(err) {}
    void MessageAdded(const QString& line) override;
    void ShowMessageBox(const QString& text) override;

private:
    std::ostream& m_err;
};

// q5 run's event pump: between two instructions it ends the run at --max-steps, posts a
// clock tick every --clock instructions and types the --input characters, one per
// interrupt, while the interrupt enable is on.
class RunEventPump : public EventPump {
public:
    RunEventPump(Machine& machine, const RunSettings& settings);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    bool StepLimitReached() const { return m_stepLimitReached; }

private:
    Machine& m_machine;
    const RunSettings& m_settings;
    std::size_t m_nextInput = 0;      // into the --input key codes
    std::uint64_t m_executed = 0;     // instructions of this run so far
    std::uint64_t m_sinceTick = 0;
    std::uint64_t m_budget = 0;       // instructions granted before the current call
    bool m_stepLimitReached = false;
};
