// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator-window/EmulatorWindow.h"

// A Go or step-over run from its start to its end. The window counts it, a handler's nested
// run too, so that Running() holds and the back buttons stay off while any run lasts; the
// buttons are refreshed here as each run begins and ends, and nowhere else around a run.
// Its start is where "Back to stop" goes back to; its end is the timeline's work. The
// outermost run goes without the journal, which the timeline builds when it is read.
class EmulatorWindow::RunInProgress {
public:
    explicit RunInProgress(EmulatorWindow& window) : m_window(window)
    {
        if (m_window.m_runDepth == 0) {
            m_window.StepOrRunBegins();
            m_window.m_timeline.SuspendJournal();
        }
        ++m_window.m_runDepth;
        m_window.UpdateBackButtons();
    }
    ~RunInProgress()
    {
        --m_window.m_runDepth;
        // A run that stopped within a batch never reached the pump for its last instructions.
        m_window.m_timeline.Work();
        if (m_window.m_runDepth == 0) m_window.m_timeline.ResumeJournal();
        m_window.UpdateBackButtons();
    }
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;

private:
    EmulatorWindow& m_window;
};
