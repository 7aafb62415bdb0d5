// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/Assembler.h"
#include "dap/DapCallStack.h"
#include "dap/DapLaunch.h"
#include "dap/DapRunPump.h"
#include "dap/DapTerminalOutput.h"
#include "emulator/EmulatorView.h"
#include "emulator/Machine.h"
#include "timeline/RecordingPump.h"
#include "timeline/Timeline.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

// A breakpoint on a source line as the client sets it: a run stops there when the condition
// (an expression, DapExpression.h) holds, and from the hit of that count on.
struct DapLineBreakpoint {
    int Line = 0;                   // as asked, 1-based; moved to the next line with code
    QString Condition;              // empty: always
    std::uint64_t StopFromHit = 0;  // 0: every hit
    std::uint64_t Hits = 0;         // of the condition holding, since set
};

// Where a motion left the machine, in the protocol's words.
struct DapStop {
    QString Reason;  // "breakpoint", "data breakpoint", "step", "pause", "exception", "halt"
    QString Text;    // the German text the window would show, if any
};

// The debugged program: assembled as the workbench assembles, opened as the emulator window
// opens it, and run on a timeline, so that every motion forward can be taken back.
class DapTarget {
public:
    struct Hooks {
        std::function<void(const QString& text, bool isError)> Output;
        std::function<bool()> StopWanted;  // asked between batches of a run: pause or disconnect came
    };

    DapTarget(DapLaunchSettings settings, Hooks hooks);
    ~DapTarget();
    DapTarget(const DapTarget&) = delete;
    DapTarget& operator=(const DapTarget&) = delete;

    // Reads and assembles the program; the error lines ("FILE:LINE: TEXT"), empty when it
    // may run. Then the machine is open at address 0.
    QStringList Open();

    // The lines of the requested ones that stop a run: each moved to the next line with
    // code, 0 where none follows.
    std::vector<int> SetBreakpoints(std::vector<DapLineBreakpoint> requested);
    // The lines of the labels' addresses, 0 for a name that is no label or has no code.
    std::vector<int> SetFunctionBreakpoints(const QStringList& labels);

    DapStop Continue();
    DapStop StepIn();
    DapStop StepOver();
    DapStop StepOut();
    DapStop StepBack();
    DapStop ReverseContinue();

    // Watches as the window's watchpoints: dataId "R3" (a register, write) or "[0x8000]" (a
    // memory word, its byte address in hex), access "read", "write" or "readWrite". Whether
    // each was set.
    std::vector<bool> SetDataBreakpoints(const std::vector<std::pair<QString, QString>>& watches);

    // Bytes from a byte address on, each word a hand edit in the memory grid (high byte
    // first); bytes past the address space are left out. The bytes written.
    std::int64_t WriteMemory(std::int64_t address, const QByteArray& bytes);

    // A register row (R0..R15, PC) or Carry set as the grid's hand edit does; false for
    // anything else.
    bool SetRegister(const QString& name, q5::Word value);
    // An MMU register or the display's word, as hand edits on the timeline. The MMU registers
    // only with the MMU option, which gives the machine its MMU.
    bool SetMmuRegister(int index, q5::Word value);
    void SetDisplay(q5::Word value) { RecordEdit(q5::TimelineEventKind::DisplayWord, 0, value); }
    // A button of the window between two instructions: the clock's tick, the Interrupt button.
    void Press(q5::TimelineEventKind button) { RecordEdit(button); }
    // The first address whose word came from the line.
    std::optional<q5::Word> AddressOfLine(int line) const;

    void Type(const std::vector<std::uint8_t>& keys) { m_pump->Type(keys); }

    // Sends the terminal's new text as output.
    void FlushOutput();

    const q5::Machine& Machine() const { return *m_machine; }
    const q5::Assembler& Assembly() const { return m_assembler; }
    const DapLaunchSettings& Settings() const { return m_settings; }
    int LineOfPc() const;  // 0 where the PC's word came from no line
    int LineOf(q5::Word address) const;
    // The calls open where the machine stands, the outermost first. Where the way here is not
    // known yet, the history runs again to find it; requests arriving meanwhile wait, and a
    // pause among them cuts it short, with no calls known.
    DapCalls OpenCalls();

private:
    class View;

    DapStop StopOfRun();
    int NextCodeLine(int line) const;
    void ArmBreakpoints();
    bool BreakpointHolds(bool countHit);
    DapStop Forward(const std::function<void()>& motion);
    void SeekQuietly(std::uint64_t target);
    void RecordEdit(q5::TimelineEventKind kind, q5::Word target = 0, q5::Word value = 0);
    // Runs the recorded history from here to `to` again without output, calling atStop where
    // a run stops on the way; a pause (or the client's leaving) ends it early.
    void RunHistoryQuietly(std::uint64_t to, const std::function<void()>& atStop);
    void RunOn();
    // A breakpoint whose condition or hit count says no stops a run at every pass of its
    // line, inside a batch, where the pump never listens: runs that go on past it ask the
    // client every 4096 passes, or a pause would go unheard in a loop on that line. True
    // when a pause came and the machine stopped for it.
    bool PauseWantedAfterPass(std::uint64_t passes);
    DapCalls CallsBeforeNow();
    DapStop Tracked(const std::function<void()>& motion);
    void RunUntilDepth(std::size_t depth);
    struct PastStop {
        std::uint64_t At;
        DapStop Stop;
    };
    std::optional<PastStop> LastStopBetween(std::uint64_t from, std::uint64_t to);

    DapLaunchSettings m_settings;
    Hooks m_hooks;
    q5::Assembler m_assembler;
    std::unique_ptr<q5::Machine> m_machine;
    std::unique_ptr<DapTerminalOutput> m_terminal;
    std::unique_ptr<View> m_view;
    std::unique_ptr<q5::Timeline> m_timeline;
    std::unique_ptr<DapRunPump> m_pump;
    std::unique_ptr<q5::RecordingPump> m_recording;
    std::set<int> m_codeLines;                         // lines some loaded word came from
    std::vector<DapLineBreakpoint> m_lineBreakpoints;  // Line: the line with code
    std::vector<int> m_functionLines;
    DapCallHistory m_callHistory;
    DapCallTracker m_callTracker{m_callHistory};
};
