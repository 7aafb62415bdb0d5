// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Breakpoints.h"
#include "emulator/EmulatorView.h"
#include "emulator/EventPump.h"
#include "emulator/ExecutionObserver.h"
#include "emulator/MemoryMap.h"
#include "emulator/MessageList.h"
#include "emulator/RegisterRows.h"  // the rows the view is told about
#include "emulator/TerminalText.h"
#include "emulator/UndoJournal.h"
#include "emulator/Watchpoints.h"
#include "isa/Word.h"

#include <array>
#include <cstdint>

namespace q5 {

struct OptionSet;

// The terminal's strobe character at the opening. A print counts only after a strobe,
// which sets the character, so the value shows only in a snapshot or the journal.
constexpr std::uint8_t OpeningStrobeChar = 255;

// Why the machine stopped last; the first cause within a run wins.
enum class StopCause { None, Halt, EmulatorError, Breakpoint, StepOverReturn, StopRequest, Watchpoint };

// The whole state of one Q5 machine and what its window shows. The owner (the workbench,
// q5 run, a test) keeps it for as long as it likes; it is large, so keep it on the heap.
// It reads the option set and the assembler's ExtendedOps at the moment of use, through
// the references given at construction, which must outlive the machine.
struct Machine {
    Machine(const OptionSet& options, const bool& extendedOps);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Registers.
    std::array<Word, 16> R{};
    Word PC = 0;
    Word IR = 0;
    Word InstructionAddress = 0;  // where IR came from; not shown
    Word EPC = 0;
    Word SP = 0;
    bool Carry = false;

    // Memory by word index (MemoryIndex), the MMU and the source line of each loaded byte
    // address (NoLine where nothing was loaded).
    std::array<Word, MemoryWords> Memory{};
    std::array<Word, MmuRegisterCount> MmuRegisters{};
    std::array<Word, 0x10000> AddressLines{};

    // Devices.
    Word DisplayValue = 0;
    bool TerminalArmed = false;  // first half of a terminal handshake written
    std::uint8_t TerminalStrobeChar = OpeningStrobeChar;
    TerminalText Terminal;
    MessageList Messages;
    bool InterruptEnable = false;  // the Interrupt button's enabled state

    // Run control, shared with the window.
    bool Stopped = true;
    int PendingInterrupt = NoInterrupt;  // 0 hardware, n TRAP n
    Word StepOverTarget = NoStepOverTarget;
    std::int32_t BreakpointLine = NoEditorLine;
    std::int32_t ShownLine = NoEditorLine;
    bool LoadingImage = false;
    bool BreakOnError = false;
    bool Animation = false;              // the window copies its "Animation" box in
    std::uint32_t InstructionCount = 0;  // of the current Go run
    // Instructions executed since the machine was made, less those stepped back: where the
    // machine stands on the timeline (timeline/). Added once per batch, so a run pays nothing.
    std::uint64_t Executed = 0;
    StopCause LastStop = StopCause::None;

    // What each instruction changed, for back-steps (BackStep.h). Run control (Stopped,
    // LastStop, InstructionCount, StepOverTarget, the lines) is not part of it.
    UndoJournal Journal;

    // What the grids show, kept as plain data so that it moves even while nothing paints.
    bool LastShownCarry = false;
    bool ForceCarryRefresh = true;      // next ShowCarry writes the label regardless
    std::int32_t RomReadMark = NoMark;  // byte addresses of the marked words
    std::int32_t RamReadMark = NoMark;
    std::int32_t RamWriteMark = NoMark;

    // Where the machine reads its settings and reports what it did.
    const OptionSet* Options;
    const bool* ExtendedOps;
    EmulatorView* View = &HeadlessView;
    SourceLineMarks* Editor = &HeadlessEditor;
    EventPump* Pump = &HeadlessPump;

    // The further breakpoint lines besides BreakpointLine, kept by the owner: the opening
    // leaves them alone. Large and read only at a stop test that found one armed, so last.
    Breakpoints ExtraBreakpoints;

    // Read only while a watch exists, so at the end too. Not journaled: back-steps keep the
    // watches.
    Watchpoints Watches;

    // Shown each instruction before it runs while set (the checks); set only between batches.
    ExecutionObserver* Observer = nullptr;

private:
    EmulatorView HeadlessView;
    SourceLineMarks HeadlessEditor;
    EventPump HeadlessPump;
};

}  // namespace q5
