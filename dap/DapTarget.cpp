// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapTarget.h"

#include "dap/DapExpression.h"

#include "assembler/AssembleCommand.h"
#include "assembler/ErrorList.h"
#include "assembler/SourceReader.h"
#include "emulator/Memory.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "emulator/Watchpoints.h"

#include <algorithm>

using namespace q5;

namespace {

// How far back a reverse continue looks first; each look that finds no stop doubles it.
constexpr std::uint64_t FirstLookBack = std::uint64_t{1} << 16;

const QString StartReachedText = QStringLiteral("Anfang der Aufzeichnung erreicht");

}  // namespace

// Passes the terminal's lines and the messages window's lines on as output; quiet while a
// jump in time runs through history that was shown before.
class DapTarget::View : public EmulatorView {
public:
    View(DapTarget& target) : m_target(target) {}
    bool Quiet = false;

    void MessageAdded(const QString& line) override { Message(line); }
    void ShowMessageBox(const QString& text) override { Message(text.trimmed()); }
    void TerminalClearing() override
    {
        if (!Quiet) m_target.m_terminal->Clearing();
    }
    void TerminalCleared() override
    {
        if (!Quiet) m_target.m_terminal->Cleared();
    }
    void TerminalLineChanged(int) override
    {
        if (!Quiet) m_target.m_terminal->LinesChanged();
    }
    void TerminalLinesDropped(int count) override
    {
        if (!Quiet) m_target.m_terminal->LinesDropped(count);
    }

private:
    void Message(const QString& line)
    {
        if (Quiet) return;
        m_target.FlushOutput();  // what the program printed before the error comes first
        m_target.m_hooks.Output(line + u'\n', true);
    }

    DapTarget& m_target;
};

DapTarget::DapTarget(DapLaunchSettings settings, Hooks hooks)
    : m_settings(std::move(settings)), m_hooks(std::move(hooks))
{
}

DapTarget::~DapTarget() = default;

QStringList DapTarget::Open()
{
    const SourceRead source = ReadSource(m_settings.Program);
    if (!source.Error.isEmpty()) return {m_settings.Program + QStringLiteral(": ") + source.Error};
    m_assembler.SourceFileName = m_settings.Program;
    const AssembleOutcome outcome = AssembleSource(m_assembler, source.Lines, m_settings.Options);
    if (!outcome.FileError.isEmpty()) return {outcome.FileError};
    QStringList errors;
    for (const ErrorEntry& entry : m_assembler.Errors.Entries)
        errors << m_settings.Program + u':' + QString::number(entry.Line) + QStringLiteral(": ") +
                ErrorText(entry.Code);
    if (outcome.Pass1Aborted) errors << Pass1AbortMessage.trimmed();
    if (!outcome.EmulatorOffered) {
        if (errors.isEmpty()) errors << outcome.StatusText;
        return errors;
    }

    m_machine = std::make_unique<q5::Machine>(m_settings.Options, m_assembler.ExtendedOps);
    m_terminal = std::make_unique<DapTerminalOutput>(m_machine->Terminal);
    m_view = std::make_unique<View>(*this);
    m_machine->View = m_view.get();
    OpenEmulator(*m_machine, m_assembler.Code);
    m_machine->BreakOnError = m_settings.BreakOnError;
    for (const Word line : m_machine->AddressLines)
        if (line != NoLine) m_codeLines.insert(line);
    m_timeline = std::make_unique<Timeline>(*m_machine);
    m_timeline->Begin();
    m_callHistory.Begin(m_timeline->Start());
    m_pump = std::make_unique<DapRunPump>(*m_machine, *m_timeline, m_settings, m_hooks.StopWanted);
    return {};
}

int DapTarget::NextCodeLine(int line) const
{
    const auto next = m_codeLines.lower_bound(line);
    return line >= 1 && next != m_codeLines.end() ? *next : 0;
}

std::vector<int> DapTarget::SetBreakpoints(std::vector<DapLineBreakpoint> requested)
{
    std::vector<int> verified;
    m_lineBreakpoints.clear();
    for (DapLineBreakpoint& breakpoint : requested) {
        verified.push_back(NextCodeLine(breakpoint.Line));
        if (verified.back() == 0) continue;
        breakpoint.Line = verified.back();
        m_lineBreakpoints.push_back(std::move(breakpoint));
    }
    ArmBreakpoints();
    return verified;
}

std::vector<int> DapTarget::SetFunctionBreakpoints(const QStringList& labels)
{
    std::vector<int> lines;
    m_functionLines.clear();
    for (const QString& label : labels) {
        const int index = m_assembler.Symbols.Find(label.trimmed().toUpper(), LocalBlockState{});
        const Word line = index == SymbolTable::NotFound
            ? NoLine
            : m_machine->AddressLines[static_cast<Word>(m_assembler.Symbols[index].Value)];
        lines.push_back(line == NoLine ? 0 : line);
        if (lines.back() > 0) m_functionLines.push_back(lines.back());
    }
    ArmBreakpoints();
    return lines;
}

std::vector<bool> DapTarget::SetDataBreakpoints(const std::vector<std::pair<QString, QString>>& watches)
{
    ClearWatches(*m_machine);
    std::vector<bool> set;
    for (const auto& [dataId, access] : watches) {
        const std::uint8_t bits = access == QLatin1String("read") ? WatchRead
            : access == QLatin1String("readWrite")                ? WatchRead | WatchWrite
                                                                  : WatchWrite;
        std::optional<WatchTarget> target;
        for (int row = 0; row < RegisterRows; ++row)
            if (RegisterRowWatchable(row) && dataId == RegisterRowName(row)) target = RegisterWatch(row);
        bool isAddress = false;
        const Word address = static_cast<Word>(dataId.mid(1, dataId.size() - 2).toUShort(&isAddress, 16));
        if (!target && dataId.startsWith(u'[') && dataId.endsWith(u']') && isAddress) target = MemoryWatch(address);
        // Registers are watched for writes only.
        const bool fits = target && (!target->IsRegister || bits == WatchWrite);
        if (fits) SetWatch(*m_machine, *target, bits);
        set.push_back(fits);
    }
    return set;
}

std::int64_t DapTarget::WriteMemory(std::int64_t address, const QByteArray& bytes)
{
    std::int64_t written = 0;
    for (; written < bytes.size() && address + written < 0x10000; ++written) {
        const std::int64_t at = address + written;
        if (at < 0) continue;
        const auto even = static_cast<Word>(at & ~std::int64_t{1});
        const Word old = PeekWord(*m_machine, even);
        const auto byte = static_cast<std::uint8_t>(bytes.at(static_cast<qsizetype>(written)));
        const Word value = at % 2 == 0 ? Word((byte << 8) | (old & 0xFF)) : Word((old & 0xFF00) | byte);
        RecordEdit(TimelineEventKind::MemoryWord, even, value);
    }
    return written;
}

bool DapTarget::SetRegister(const QString& name, Word value)
{
    if (name == QLatin1String("Carry")) {
        if (m_machine->Carry != (value != 0)) RecordEdit(TimelineEventKind::InvertCarry);
        return true;
    }
    for (int row = 0; row < RegisterRows; ++row) {
        if (RegisterRowWritable(row) && name == RegisterRowName(row)) {
            RecordEdit(TimelineEventKind::RegisterRow, static_cast<Word>(row), value);
            return true;
        }
    }
    return false;
}

bool DapTarget::SetMmuRegister(int index, Word value)
{
    if (!m_machine->Options->MMUopt || index < 0 || index >= MmuRegisterCount) return false;
    RecordEdit(TimelineEventKind::MmuRegister, static_cast<Word>(index), value);
    return true;
}

std::optional<Word> DapTarget::AddressOfLine(int line) const
{
    for (std::uint32_t address = 0; address < m_machine->AddressLines.size(); ++address)
        if (line >= 1 && m_machine->AddressLines[address] == line) return static_cast<Word>(address);
    return std::nullopt;
}

void DapTarget::ArmBreakpoints()
{
    std::vector<std::int32_t> lines(m_functionLines.begin(), m_functionLines.end());
    for (const DapLineBreakpoint& breakpoint : m_lineBreakpoints) lines.push_back(breakpoint.Line);
    m_machine->ExtraBreakpoints.SetLines(lines);
}

bool DapTarget::BreakpointHolds(bool countHit)
{
    const int line = LineOfPc();
    if (std::find(m_functionLines.begin(), m_functionLines.end(), line) != m_functionLines.end()) return true;
    bool holds = false;
    for (DapLineBreakpoint& breakpoint : m_lineBreakpoints) {
        if (breakpoint.Line != line) continue;
        // A condition that cannot be evaluated stops, so the user sees why.
        const bool condition = breakpoint.Condition.isEmpty() ||
            EvaluateExpression(breakpoint.Condition, *m_machine, m_assembler.Symbols).Value.value_or(1) != 0;
        if (!condition) continue;
        // Travelling back counts no hits: hit counts belong to the run forward.
        if (countHit) ++breakpoint.Hits;
        if (!countHit || breakpoint.Hits >= breakpoint.StopFromHit) holds = true;
    }
    return holds;
}

int DapTarget::LineOfPc() const { return LineOf(m_machine->PC); }

int DapTarget::LineOf(Word address) const
{
    const Word line = m_machine->AddressLines[address];
    return line == NoLine ? 0 : line;
}

void DapTarget::RecordEdit(TimelineEventKind kind, Word target, Word value)
{
    m_timeline->Record(kind, target, value);
    // The edit starts a new future: the calls known of the old one are no more.
    m_callHistory.ForgetAfter(m_timeline->Now());
}

void DapTarget::FlushOutput()
{
    if (!m_terminal) return;
    const QString text = m_terminal->Take();
    if (!text.isEmpty()) m_hooks.Output(text, false);
}

DapStop DapTarget::Forward(const std::function<void()>& motion)
{
    // Run control is no part of a position: each motion starts without a stop cause.
    m_machine->LastStop = StopCause::None;
    m_pump->StartRun();
    m_recording = std::make_unique<RecordingPump>(*m_machine, *m_timeline, *m_pump);
    m_machine->Pump = m_recording.get();
    motion();
    m_timeline->Work();  // a run that stopped inside a batch left it undone
    FlushOutput();
    return StopOfRun();
}

DapStop DapTarget::StopOfRun()
{
    const q5::Machine& machine = *m_machine;
    switch (machine.LastStop) {
    // The machine stands on the HALT as the window's does: the history before it can be
    // travelled, and a further step executes the HALT again.
    case StopCause::Halt: return {QStringLiteral("halt"), QStringLiteral("HALT erreicht")};
    case StopCause::EmulatorError:
        return {QStringLiteral("exception"),
                machine.Messages.Lines.empty() ? QString() : machine.Messages.Lines.back()};
    case StopCause::Breakpoint:
        return {QStringLiteral("breakpoint"), QStringLiteral("Haltepunkt Zeile %1 erreicht").arg(LineOfPc())};
    case StopCause::Watchpoint:
        return {QStringLiteral("data breakpoint"),
                machine.Watches.Hit ? DescribeWatchStop(machine, *machine.Watches.Hit) : QString()};
    case StopCause::StopRequest:
        if (!m_pump->EndReached()) return {QStringLiteral("pause"), QStringLiteral("Angehalten")};
        break;
    case StopCause::None:
    case StopCause::StepOverReturn: break;
    }
    return {QStringLiteral("step"), {}};
}

DapStop DapTarget::Continue()
{
    return Forward([this] { RunOn(); });
}

bool DapTarget::PauseWantedAfterPass(std::uint64_t passes)
{
    if (passes % 4096 != 0 || !m_hooks.StopWanted || !m_hooks.StopWanted()) return false;
    m_machine->LastStop = StopCause::None;
    Stop(*m_machine);
    return true;
}

void DapTarget::RunOn()
{
    // A breakpoint whose condition or hit count says no lets the run go on.
    for (std::uint64_t passes = 1;; ++passes) {
        Run(*m_machine);
        m_timeline->Work();
        if (m_machine->LastStop != StopCause::Breakpoint || BreakpointHolds(true)) return;
        if (PauseWantedAfterPass(passes)) return;
    }
}

DapStop DapTarget::StepIn()
{
    return Tracked([this] {
        Step(*m_machine);
        m_timeline->Work();
        m_pump->AfterStep();
    });
}

DapStop DapTarget::StepOver()
{
    const bool call = IsCallAt(*m_machine, m_machine->PC);
    return Tracked([this, call] {
        const std::size_t depth = m_callTracker.Calls().size();
        Step(*m_machine);
        m_timeline->Work();
        m_pump->AfterStep();
        if (!call) return;
        // The call's first instruction may stand on a breakpoint line, as a run would find it.
        const StopCause cause = m_machine->LastStop;
        if (cause == StopCause::None || (cause == StopCause::Breakpoint && !BreakpointHolds(true)))
            RunUntilDepth(depth);
    });
}

DapStop DapTarget::StepOut()
{
    return Tracked([this] {
        const std::size_t depth = m_callTracker.Calls().size();
        // Outside any call there is nothing to return from: the program runs on as on continue.
        if (depth == 0)
            RunOn();
        else
            RunUntilDepth(depth - 1);
    });
}

DapStop DapTarget::Tracked(const std::function<void()>& motion)
{
    DapCalls calls = CallsBeforeNow();
    SettleCalls(calls, m_machine->PC);
    // Settled here, so the first instruction finds none to close: the tracker closes a call
    // at the PC's arrival, which was before now.
    m_callTracker.Start(m_machine->Executed, std::move(calls));
    m_machine->Observer = &m_callTracker;
    const DapStop stop = Forward(motion);
    m_machine->Observer = nullptr;
    if (m_callTracker.Count() == m_machine->Executed) m_callHistory.Note(m_machine->Executed, m_callTracker.Calls());
    return stop;
}

void DapTarget::RunUntilDepth(std::size_t depth)
{
    // Runs to the return address of the innermost open call, which a recursion passes
    // more than once, until no more than `depth` calls are open; a breakpoint whose
    // condition says no, like the return of a deeper call, lets the run go on.
    for (std::uint64_t passes = 1;; ++passes) {
        if (PauseWantedAfterPass(passes)) return;
        DapCalls calls = m_callTracker.Calls();
        SettleCalls(calls, m_machine->PC);
        if (calls.size() <= depth) return;
        m_machine->StepOverTarget = calls.back().Return;
        Run(*m_machine);
        m_machine->StepOverTarget = NoStepOverTarget;
        m_timeline->Work();
        const StopCause cause = m_machine->LastStop;
        if (cause == StopCause::Breakpoint && !BreakpointHolds(true)) {
            m_machine->LastStop = StopCause::None;  // ending here, the step ends as a step
            continue;
        }
        if (cause != StopCause::StepOverReturn) return;
    }
}

DapCalls DapTarget::OpenCalls()
{
    DapCalls calls = CallsBeforeNow();
    SettleCalls(calls, m_machine->PC);
    return calls;
}

DapCalls DapTarget::CallsBeforeNow()
{
    const std::uint64_t now = m_machine->Executed;
    const auto known = m_callHistory.LatestAtOrBefore(now);
    if (known->first == now) return known->second;
    m_callTracker.Start(known->first, known->second);
    SeekQuietly(known->first);
    m_machine->Observer = &m_callTracker;
    RunHistoryQuietly(now, {});
    m_machine->Observer = nullptr;
    if (m_machine->Executed != now) {
        // A pause or the client's leaving cut a long history short: back to where the
        // machine stood, with the calls unknown.
        SeekQuietly(now);
        return {};
    }
    m_callHistory.Note(now, m_callTracker.Calls());
    return m_callTracker.Calls();
}

void DapTarget::SeekQuietly(std::uint64_t target)
{
    m_view->Quiet = true;
    m_timeline->Seek(target);
    m_view->Quiet = false;
    m_terminal->Resync();
}

DapStop DapTarget::StepBack()
{
    if (m_timeline->Now() <= m_timeline->Start()) return {QStringLiteral("step"), StartReachedText};
    SeekQuietly(m_timeline->Now() - 1);
    return {QStringLiteral("step"), {}};
}

void DapTarget::RunHistoryQuietly(std::uint64_t to, const std::function<void()>& atStop)
{
    m_view->Quiet = true;
    m_pump->SetEnd(to);
    m_pump->StartRun();
    while (m_machine->Executed < to) {
        m_machine->LastStop = StopCause::None;
        m_recording = std::make_unique<RecordingPump>(*m_machine, *m_timeline, *m_pump);
        m_machine->Pump = m_recording.get();
        Run(*m_machine);
        m_timeline->Work();
        if (m_pump->EndReached() || m_machine->LastStop == StopCause::StopRequest) break;
        if (atStop) atStop();
    }
    m_pump->SetEnd(std::nullopt);
    m_view->Quiet = false;
    m_terminal->Resync();
}

std::optional<DapTarget::PastStop> DapTarget::LastStopBetween(std::uint64_t from, std::uint64_t to)
{
    // Runs the history from `from` to `to` again, without output, noting where it stopped.
    SeekQuietly(from);
    std::optional<PastStop> last;
    if (OnBreakpointLine(*m_machine) && BreakpointHolds(false)) {
        last = PastStop{from,
                        {QStringLiteral("breakpoint"), QStringLiteral("Haltepunkt Zeile %1 erreicht").arg(LineOfPc())}};
    }
    RunHistoryQuietly(to, [&] {
        // A HALT run again is no stop to return to: the run went on past it.
        if (m_machine->LastStop == StopCause::Halt) return;
        const bool holds = m_machine->LastStop != StopCause::Breakpoint || BreakpointHolds(false);
        if (m_machine->Executed < to && holds) last = PastStop{m_machine->Executed, StopOfRun()};
    });
    return last;
}

DapStop DapTarget::ReverseContinue()
{
    const std::uint64_t now = m_timeline->Now();
    std::uint64_t to = now;
    for (std::uint64_t lookBack = FirstLookBack; to > m_timeline->Start(); lookBack *= 2) {
        const std::uint64_t from = to - std::min(lookBack, to - m_timeline->Start());
        const std::optional<PastStop> stop = LastStopBetween(from, to);
        if (stop) {
            SeekQuietly(stop->At);
            return stop->Stop;
        }
        to = from;
    }
    SeekQuietly(m_timeline->Start());
    return {QStringLiteral("step"), StartReachedText};
}
