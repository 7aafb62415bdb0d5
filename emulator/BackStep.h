// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"

#include <cstdint>

namespace q5 {

// Stepping back through the journal of executed instructions.
//
// A back-step undoes the last instruction exactly, together with the requests (keys, clock
// ticks, the Interrupt button) that arrived before it and those that arrived since, and
// shows every restored value; afterwards the editor marks the line of PC, as after a single
// step. The undone requests are kept: the next instructions executed, by a step or a run,
// take them again at the same instructions, so a run with input and interrupts comes out the
// same. A request the user makes meanwhile starts a new future and drops the kept ones.
//
// Hand edits (a register row by WriteRegisterRow or a memory cell, the carry label, "PC = 0", "Clear RAM", "Clear MMU",
// "Clear Disp", emptying the messages window) and each opening of the window start the
// journal anew: no back-step goes past them, so a back-step never takes back what the user
// changed on purpose.

enum class BackStepResult {
    SteppedBack,
    NothingToUndo,  // no instruction executed since the journal began
    EndReached,     // the journal's oldest entries were dropped to keep it in bounds
};

BackStepResult StepBack(Machine& machine);
bool CanStepBack(const Machine& machine);

// "Back to stop": steps back over the whole last step or run, to where the machine stood
// before it (the newest position noted by NoteRunStart below the current one), or to an
// earlier state that StopsGoingBack accepts. The window hears of the restored values once,
// at the end. EndReached: the journal's oldest entries were dropped and the way back ended
// at its floor, short of that position. With nothing to undo it answers as StepBack.
BackStepResult StepBackToPreviousStop(Machine& machine);

// Whether the way back to the previous stop ends at this state: PC is on a breakpoint
// line of either kind, where a run forward would have stopped too, or the instruction just
// undone read or wrote a watched word (the way back ends before it, a step forward touches
// the word again).
bool StopsGoingBack(const Machine& machine);

// Run control's part: the machine stands here before a step or run.
void NoteRunStart(Machine& machine);

// Turns recording on; the first back-step can go back to this state.
void StartJournal(Machine& machine);

// A hand edit: forgets the journal, the kept requests and the noted run starts.
void ForgetJournal(Machine& machine);

// Execute's part: takes the kept requests due before the next instruction.
void ReplayInputs(Machine& machine);

// Brackets a request's changes: it drops the kept requests unless it is one of them, and
// records the request itself when it changed anything, for the replay.
class InputRecording {
public:
    InputRecording(Machine& machine, InputKind kind, std::uint8_t key = 0);
    ~InputRecording();
    InputRecording(const InputRecording&) = delete;
    InputRecording& operator=(const InputRecording&) = delete;

private:
    UndoJournal& m_journal;
    const std::uint8_t* m_top;
    InputKind m_kind;
    std::uint8_t m_key;
};

}  // namespace q5
