// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Arguments.h"
#include "emulator/EmulatorView.h"
#include "emulator/ScriptedEvents.h"

#include <ostream>

namespace q5 {
struct Machine;
}  // namespace q5

class RunTrace;
class TerminalStream;

// q5 run's view: nothing is drawn; every line the messages window would get, and the
// message box of a full list, goes to err at once; the terminal's lines go to their stream.
class RunView : public q5::EmulatorView {
public:
    RunView(std::ostream& err, TerminalStream& terminal) : m_err(err), m_terminal(terminal) {}
    void MessageAdded(const QString& line) override;
    void ShowMessageBox(const QString& text) override;
    void TerminalClearing() override;
    void TerminalCleared() override;
    void TerminalLineChanged(int index) override;
    void TerminalLinesDropped(int count) override;

private:
    std::ostream& m_err;
    TerminalStream& m_terminal;
};

// q5 run's event pump: --max-steps, --clock and --input as scripted events. It also passes
// on the terminal lines written since its last call, so they show soon even if the program
// then prints nothing, and, with a trace, the instructions recorded since; a trace that
// could not be written stops the run.
class RunEventPump : public q5::ScriptedEventPump {
public:
    RunEventPump(q5::Machine& machine, const RunSettings& settings, TerminalStream& terminal, RunTrace* trace);
    void ProcessEvents() override;

private:
    q5::Machine& m_machine;
    TerminalStream& m_terminal;
    RunTrace* m_trace;  // null without --trace
};
