#pragma once

#include "cli/Arguments.h"
#include "emulator/EmulatorView.h"
#include "emulator/EventPump.h"

#include <cstdint>
#include <ostream>

namespace q5 {
struct Machine;
}  // namespace q5

class TerminalStream;

// q5 run's view: nothing is drawn; every line the messages window would get, and the
// message box of a full list, goes to err at once; the terminal's lines go to their stream.
class RunView : public q5::EmulatorView {
public:
    RunView(std::ostream& err, TerminalStream& terminal) : m_err(err), m_terminal(terminal) {}
    void MessageAdded(const QString& line) override;
    void ShowMessageBox(const QString& text) override;
    void TerminalCleared() override;
    void TerminalLineChanged(int index) override;
    void TerminalLinesDropped(int count) override;

private:
    std::ostream& m_err;
    TerminalStream& m_terminal;
};

// q5 run's event pump: between two instructions it ends the run at --max-steps, posts a
// clock tick every --clock instructions and types the --input characters, one per
// interrupt, while the interrupt enable is on. It also passes on the terminal lines
// written since its last call, so they show soon even if the program then prints nothing.
class RunEventPump : public q5::EventPump {
public:
    RunEventPump(q5::Machine& machine, const RunSettings& settings, TerminalStream& terminal);
    std::uint64_t InstructionsBeforeEvents() override;
    void ProcessEvents() override;
    bool StepLimitReached() const { return m_stepLimitReached; }

private:
    q5::Machine& m_machine;
    const RunSettings& m_settings;
    TerminalStream& m_terminal;
    std::size_t m_nextInput = 0;      // into the --input key codes
    std::uint64_t m_executed = 0;     // instructions of this run so far
    std::uint64_t m_sinceTick = 0;
    std::uint64_t m_budget = 0;       // instructions granted before the current call
    bool m_stepLimitReached = false;
};
