// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunCommand.h"

#include "assembler/AddressLabels.h"
#include "assembler/Assembler.h"
#include "assembler/FileNames.h"
#include "checks/RunChecks.h"
#include "cli/AsmCommand.h"
#include "cli/OutputLine.h"
#include "cli/RunEvents.h"
#include "cli/RunTrace.h"
#include "cli/RunWatches.h"
#include "cli/TerminalStream.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/Opening.h"
#include "emulator/RegisterRows.h"
#include "emulator/RunControl.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

using namespace q5;

namespace {

// Takes one program from source file to exit status: it assembles, checks the --break and --watch
// requests against the result, opens the emulator, makes the run and then reports. A refused
// request returns before a machine exists, so no instruction runs. The view, the pump, the trace
// and the checks all work on that one machine during the run. Stdout gets the terminal's log, then
// the registers and dumps if asked for; messages go to err.
void PrintRegisters(const Machine& machine, std::ostream& out)
{
    const OptionSet& options = *machine.Options;
    const auto line = [&](const QString& name, Word value) {
        WriteLine(out, name + u' ' + FormatWord(options, value));
    };
    // SP too, with or without .EXTOP: the lines stay the same for every program.
    for (int row = 0; row < RegisterRows; ++row) line(RegisterRowName(row), RegisterOfRow(machine, row));
    out << "Carry " << (machine.Carry ? '1' : '0') << '\n';
    line(QStringLiteral("Display"), machine.DisplayValue);
}

void PrintDumps(const Machine& machine, const std::vector<DumpRequest>& dumps, std::ostream& out)
{
    const OptionSet& options = *machine.Options;
    for (const DumpRequest& dump : dumps) {
        for (std::uint32_t i = 0; i < dump.Count; ++i) {
            // The cast brings the sum back into a Word, so with 16-bit words a dump that passes
            // the top goes on at the bottom: 0xFFFE + 2 gives 0x0000.
            const auto address = static_cast<Word>(dump.Address + 2 * i);
            WriteLine(out, FormatWord(options, address) + u' ' + FormatWord(options, PeekWord(machine, address)));
        }
    }
}

// Why a --break line cannot stop the run, if it cannot: past the file's end, or no word of
// the code came from it (the run would never stop there).
std::optional<std::string> RefusedBreakLine(std::uint64_t line, qsizetype sourceLines, const CodeList& code)
{
    const std::string text = std::to_string(line);
    // Compared in 64 bits, so a huge number from the command line is refused here and not cut down
    // to a valid line. The last line itself passes: in a file of 20 lines, 20 goes on and 21 is
    // refused.
    if (line > static_cast<std::uint64_t>(sourceLines))
        return "line for --break beyond the file's " + std::to_string(sourceLines) + " lines: '" + text + "'";
    // AddressLines keeps 16 bits of a line, and 0xFFFF means none.
    if (line >= NoLine) return "line for --break above 65534: '" + text + "'";
    // An origin item does not count even when its line matches, so a line with nothing else is
    // refused as holding no code.
    for (const CodeItem& item : code)
        if (!item.IsOrigin && item.Line == line) return std::nullopt;
    return "line for --break holds no code: '" + text + "'";
}

// FILE:LINE: Hinweis: TEXT, as a compiler writes its warnings; FILE: alone where no line
// loaded the instruction.
void PrintHints(const std::vector<CheckHint>& hints, const std::string& file, std::ostream& err)
{
    const QString name = DecodeFileName(QByteArray::fromStdString(file));
    for (const CheckHint& hint : hints) {
        const QString place = hint.Line == NoLine ? name : QStringLiteral("%1:%2").arg(name).arg(hint.Line);
        WriteNamesLine(err, place + QStringLiteral(": Hinweis: ") + hint.Text);
    }
}

}  // namespace

ExitStatus RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    Assembler assembler;
    // The status text goes to stderr too: stdout carries only what the program prints.
    qsizetype sourceLines = 0;
    const ExitStatus assembled = AssembleFile(line, assembler, err, err, &sourceLines);
    if (assembled != ExitStatus::Success) return assembled;
    for (const std::uint64_t breakLine : line.Run.BreakLines) {
        if (const auto refused = RefusedBreakLine(breakLine, sourceLines, assembler.Code)) {
            err << "q5: " << *refused << '\n';
            return ExitStatus::UsageOrFile;
        }
    }
    std::vector<WatchRequest> watches;
    if (const auto refused = ReadRunWatches(line.Run.Watches, assembler.Symbols, watches)) {
        err << "q5: " << *refused << '\n';
        return ExitStatus::UsageOrFile;
    }

    // Declared before the pump, which keeps a plain pointer to it, so the trace outlives the pump.
    // It stays null without a trace file, and each later use tests for that.
    std::unique_ptr<RunTrace> trace;
    if (!line.Run.TraceFile.empty()) {
        trace = std::make_unique<RunTrace>(AddressLabels(assembler.Symbols), line.Run.TraceLast);
        // Opened before the machine is built, so a file that cannot be written ends the command
        // before any instruction has run.
        const QString error = trace->Open(line.Run.TraceFile, DecodeFileName(QByteArray::fromStdString(line.File)));
        if (!error.isEmpty()) {
            WriteNamesLine(err, QStringLiteral("q5: ") + error);
            return ExitStatus::UsageOrFile;
        }
    }

    const OptionSet options = line.Options;
    const auto machine = std::make_unique<Machine>(options, assembler.ExtendedOps);
    TerminalStream terminal(machine->Terminal, out);
    RunView view(err, terminal);
    RunEventPump pump(*machine, line.Run, terminal, trace.get());
    // The machine gets plain pointers to these two locals, so both must stay alive for as long as
    // it runs.
    machine->View = &view;
    machine->Pump = &pump;

    OpenEmulator(*machine, assembler.Code);
    machine->BreakOnError = line.Run.BreakOnError;
    // RefusedBreakLine let through only lines below NoLine, so the cast to 32 bits loses nothing.
    for (const std::uint64_t breakLine : line.Run.BreakLines)
        machine->ExtraBreakpoints.Add(static_cast<std::int32_t>(breakLine));
    SetRunWatches(*machine, watches);
    if (trace) trace->Start(*machine);
    std::optional<RunChecks> checks;
    if (line.Run.Checks) {
        checks.emplace(*machine);
        // The first two flags come from the settings: a clock exists only if an interval was
        // given, and keyboard input only if its text is not empty.
        checks->SetInterruptSources({line.Run.ClockEvery.has_value(), !line.Run.Input.empty(), false,
                                     QStringLiteral("keine Eingabe mit --input"), QStringLiteral("ohne --interrupts")});
        machine->Observer = &*checks;
    }
    Run(*machine);
    // Detached as soon as the run ends, so nothing done to the machine from here on reaches the
    // checks while their hints are printed.
    machine->Observer = nullptr;
    if (checks) PrintHints(checks->Hints(), line.File, err);
    const bool atBreakLine = machine->LastStop == StopCause::Breakpoint;
    // The line shown is looked up from the PC where the run stopped, not taken from the --break
    // list, which may hold several lines.
    if (atBreakLine) err << "Haltepunkt Zeile " << machine->AddressLines[machine->PC] << " erreicht\n";
    const bool atWatch = ReportRunWatchStop(*machine, err);

    // Must come before the registers and dumps: they share the stream, and the terminal's last
    // line is written only here.
    terminal.Finish();
    if (line.Run.PrintRegisters) PrintRegisters(*machine, out);
    PrintDumps(*machine, line.Run.Dumps, out);
    if (trace) {
        // Fetches the instructions run since the pump's last call. Finish writes only what was
        // drained, so without this the end of the run would be missing from the trace.
        trace->Drain(*machine);
        if (const QString error = trace->Finish(*machine); !error.isEmpty()) {
            WriteNamesLine(err, QStringLiteral("q5: ") + error);
            return ExitStatus::UsageOrFile;
        }
        if (const QString note = trace->KeptNote(); !note.isEmpty()) WriteNamesLine(err, QStringLiteral("q5: ") + note);
    }

    // The order decides which status wins: the step limit comes before a break line or watch, and
    // an emulator error counts only if none of these applies. A failed trace has already returned
    // above.
    if (pump.LimitReached()) return ExitStatus::StepLimit;
    if (atBreakLine || atWatch) return ExitStatus::BreakLine;
    if (machine->LastStop == StopCause::EmulatorError) return ExitStatus::EmulatorError;
    return ExitStatus::Success;
}
