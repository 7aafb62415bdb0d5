// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <cstdint>

namespace q5 {

// Which mark of the memory grids moved.
enum class MarkKind { RomRead, RamRead, RamWrite };

// What the emulator window shows of the machine. The core calls these after it changed
// the machine state; the window only repaints. Every operation does nothing by default,
// so the bare struct is the headless view of q5 and the tests.
//
// To keep runs fast, the core leaves out calls that would change nothing visible: the ones
// marked "Animation only" come only while Machine::Animation is on, ShowCarry only when the
// carry label's text changes. During a run with Animation off the PC row is refreshed once
// before each pass through the event pump instead of after every instruction; nobody can
// see the difference, since the window paints only when events are processed.
struct EmulatorView {
    virtual ~EmulatorView() = default;

    // Register grid. Rows 0..15 are R0..R15, then PcRow, IrRow, EpcRow, SpRow.
    virtual void ShowRegister(int /*row*/) {}  // Animation only
    virtual void ShowStackPointer() {}
    virtual void ShowEpc() {}
    virtual void RefreshAfterStep(bool /*followSource*/) {}  // PC row; IR row too with Animation
    virtual void ShowCarry() {}                              // the label shows Machine::Carry
    virtual void ShowPcReset() {}                            // "PC = 0": the PC row reads 0x0000
    virtual void ShowCarryUnknown() {}                       // a back-step: the label reads "????" again

    // Memory grids. Marks are byte addresses (NoMark for none); the grid finds their cells.
    virtual void MarkMoved(MarkKind /*kind*/, std::int32_t /*from*/, std::int32_t /*to*/) {}  // Animation only
    virtual void NoteWrite(Word /*address*/, Word /*value*/) {}                               // Animation only
    virtual void ShowMmuRegister(int /*index*/) {}
    virtual void RamCleared() {}  // "Clear RAM": the grid shows the words it cleared not yet written
    virtual void SetGridsEditable(bool /*on*/) {}

    // Devices: the data is in Machine::DisplayValue and Machine::Terminal.
    virtual void PaintDisplay() {}
    virtual void TerminalClearing() {}  // the lines are still there, about to go
    virtual void TerminalCleared() {}
    virtual void TerminalLineChanged(int /*index*/) {}   // changed or added
    virtual void TerminalLinesDropped(int /*count*/) {}  // the oldest lines; later indices moved down
    // A back-step took lines back: the newest count lines are gone, or (Restored) lines came
    // back at the front or after a clear, so the whole text is to be shown anew.
    virtual void TerminalLinesRemoved(int /*count*/) {}
    virtual void TerminalRestored() {}

    // Controls.
    virtual void ShowInterruptEnabled(bool /*on*/) {}  // the Interrupt button follows the enable
    virtual void SetStepButtonsEnabled(bool /*on*/) {}

    // Messages window: the lines are in Machine::Messages.
    virtual void ShowMessagesWindow() {}
    virtual void MessageAdded(const QString& /*line*/) {}
    virtual void MessagesRemoved(int /*oldestCount*/) {}
    virtual void MessagesRestored() {}  // a back-step changed the lines: show them anew
    virtual void ShowMessageBox(const QString& /*text*/) {}
    virtual void BringMessagesToFront() {}
};

// The main window's marking of source lines in the editor.
struct SourceLineMarks {
    virtual ~SourceLineMarks() = default;
    virtual void SetActiveLine(int /*line*/) {}
    virtual void ResetActiveLine() {}
    // The line of a history row the user chose: a mark of its own, so the active line
    // still shows where the machine stands.
    virtual void SetHistoryLine(int /*line*/) {}
    virtual void ResetHistoryLine() {}
};

}  // namespace q5
