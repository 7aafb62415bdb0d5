// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/RunControl.h"

#include "emulator/BackStep.h"
#include "emulator/Execute.h"
#include "emulator/JournalRecords.h"
#include "emulator/Memory.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"

namespace q5 {

namespace {

void ForgetShownLine(Machine& machine)
{
    if (machine.ShownLine == NoEditorLine) return;
    machine.Editor->ResetActiveLine();
    RecordShownLine(machine, NoEditorLine);
    machine.ShownLine = NoEditorLine;
}

// Marks the line of an address unless it is the breakpoint line.
void MarkLine(Machine& machine, Word address)
{
    const std::int32_t line = machine.AddressLines[address];
    if (line == machine.BreakpointLine) return;
    RecordShownLine(machine, line);
    machine.ShownLine = line;
    machine.Editor->SetActiveLine(line);
}

// Executes in batches the event pump asks for, until the machine stops. A handler run
// by the pump may stop the machine, post interrupts, change anything, or start a nested
// run; when that one ends the machine is stopped and this loop ends too.
void RunUntilStopped(Machine& machine, bool countInstructions)
{
    while (!machine.Stopped) {
        const std::uint64_t budget = machine.Pump->InstructionsBeforeEvents();
        ExecuteWhileRunning(machine, budget, countInstructions);
        if (!machine.Animation) machine.View->RefreshAfterStep(false);
        if (!machine.Stopped) machine.Pump->ProcessEvents();
    }
}

enum class RunKind { Step, Go, StepOver };

// Everything a run does before its first instruction, for every kind in one place: a rule
// for all runs goes at the top and into the table of tests/core/emulator/RunKindsTest.cpp.
// A step executes its one instruction with the machine standing still; Go and step-over
// run until something stops them, with the grids locked meanwhile.
void BeginRun(Machine& machine, RunKind kind)
{
    NoteRunStart(machine);  // first: "Back to stop" returns to the state before any change below
    ForgetWatchHit(machine);
    if (kind == RunKind::Step) return;
    ForgetShownLine(machine);
    machine.Stopped = false;
    machine.LastStop = StopCause::None;
    machine.View->SetGridsEditable(false);
    if (kind == RunKind::Go) {
        machine.View->SetStepButtonsEnabled(false);
        machine.InstructionCount = 0;
    } else {
        machine.StepOverTarget = static_cast<Word>(machine.PC + 2);  // past the JSR
    }
}

}  // namespace

void StopMachine(Machine& machine, StopCause cause)
{
    machine.Stopped = true;
    if (machine.LastStop == StopCause::None) machine.LastStop = cause;
    machine.View->SetGridsEditable(true);
}

void ShowLine(Machine& machine, Word address)
{
    // ShownLine keeps its value here; only a new mark replaces it.
    if (machine.ShownLine != NoEditorLine) machine.Editor->ResetActiveLine();
    MarkLine(machine, address);
}

void RefreshAfterStep(Machine& machine, bool followSource)
{
    machine.View->RefreshAfterStep(followSource);
    if (followSource) ShowLine(machine, machine.PC);
}

void Step(Machine& machine)
{
    BeginRun(machine, RunKind::Step);
    if (machine.Watches.Active || machine.Observer)
        ExecuteObserved(machine, true);
    else
        ExecuteOne(machine, true);
}

void Run(Machine& machine)
{
    BeginRun(machine, RunKind::Go);
    RunUntilStopped(machine, true);
    // The user must see where the run stopped, whatever stopped it: the line of the PC is
    // marked as after a step (the clicked breakpoint line shows by its own colour). An
    // emulator error has marked the failing instruction's line already.
    if (machine.ShownLine == NoEditorLine) MarkLine(machine, machine.PC);
    machine.View->SetStepButtonsEnabled(true);
}

void StepOver(Machine& machine)
{
    const Word next = Fetch(machine, machine.PC, false);
    if (GroupOf(next) != GroupOf(BaseJSR)) {
        Step(machine);
        return;
    }
    BeginRun(machine, RunKind::StepOver);
    RunUntilStopped(machine, false);
    MarkLine(machine, machine.PC);
    machine.StepOverTarget = NoStepOverTarget;
}

void Stop(Machine& machine) { StopMachine(machine, StopCause::StopRequest); }

}  // namespace q5
