// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/MemoryMap.h"
#include "emulator/RegisterRows.h"
#include "isa/Word.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace q5 {

struct Machine;

// Watchpoints: the machine stops after the instruction that read or wrote a watched memory
// word or wrote a watched register.
//
// Without watchpoints a run pays nothing: Execute is left as it is, and the run loop chooses
// ExecuteWatched once a batch. With them, each instruction is looked at before it runs
// (WatchHitOfInstructionAtPc): its operand addresses and the registers it writes follow from
// the instruction word and the registers it starts with.
//
// - A memory watch is on one word of physical memory, found as MemoryIndex finds it (an odd
//   address watches the word below). With the MMU on, it fires for whatever logical address
//   the MMU maps onto that word. Only accesses that reach the memory word count: a store to
//   the terminal or display port, to the MMU window or one refused in ROM stores nothing.
// - Reads are operand reads (LDW, POP, the entry word of BSRI, the string of .PRSTR);
//   instruction fetches and interrupt vector fetches are no reads.
// - A write counts even when it stores the value the word already holds.
// - A register watch is on R0..R15, EPC or SP, on write only; the PC changes with every
//   instruction and IR is the machine's own. Interrupt entry (a TRAP too) writes EPC.
// - The interrupt requests (button, clock, terminal key) write InterruptCause and KeyData
//   between two instructions; a watch there stops the run before the next instruction.
//   After back-steps the journal delivers kept requests again at the start of an
//   instruction; their interrupt entry is not seen by an EPC watch.
// - Hand edits in the grids and the image load fire nothing. Opening the emulator on a
//   program removes every watchpoint: its addresses belong to the program before.
//
// Watchpoints are not part of the journal: a back-step keeps them as they are.

// The access bits of a watch.
constexpr std::uint8_t WatchRead = 1;
constexpr std::uint8_t WatchWrite = 2;

// A memory word by its even byte address, or a register by its row (RegisterRows.h).
struct WatchTarget {
    bool IsRegister = false;
    Word Where = 0;
    friend bool operator==(const WatchTarget&, const WatchTarget&) = default;
};

constexpr WatchTarget MemoryWatch(Word address) { return {false, static_cast<Word>(address & ~1u)}; }
constexpr WatchTarget RegisterWatch(int row) { return {true, static_cast<Word>(row)}; }

// R0..R15, EPC and SP: the registers instructions write.
constexpr bool RegisterRowWatchable(int row)
{
    return (row >= 0 && row < GeneralRegisterRows) || row == EpcRow || row == SpRow;
}

enum class WatchSource : std::uint8_t {
    Instruction,     // the instruction at InstructionAddress
    InterruptEntry,  // the interrupt taken after that instruction (EPC)
    Request,         // an interrupt request between two instructions
};

// The first watchpoint that fired since the last step, Go or step-over began.
struct WatchHit {
    WatchTarget Target;
    std::uint8_t Access = WatchWrite;  // WatchRead or WatchWrite
    WatchSource Source = WatchSource::Instruction;
    Word InstructionAddress = 0;  // the instruction last executed
    Word InstructionWord = 0;
    Word Line = NoLine;  // its source line
};

struct Watchpoints {
    bool Active = false;  // at least one watch: what the run loop tests once a batch
    int Count = 0;        // watched words and registers
    std::optional<WatchHit> Hit;
    std::vector<std::uint8_t> Memory = std::vector<std::uint8_t>(MemoryWords);  // access bits by word index
    std::array<std::uint8_t, RegisterRows> Registers{};                         // WatchWrite by register row
};

// The access bits of a target; SetWatch replaces them (0 removes the watch). A register
// keeps only WatchWrite, a row that is not watchable nothing.
std::uint8_t WatchOf(const Machine& machine, WatchTarget target);
void SetWatch(Machine& machine, WatchTarget target, std::uint8_t access);
void ClearWatches(Machine& machine);
bool AnyWatch(const Machine& machine);

// Run control's part: a step, Go or step-over forgets the hit of the one before.
void ForgetWatchHit(Machine& machine);

// Whether the instruction at PC, executed from the machine's present state, touches a
// watched word, and the first one it touches: memory in the order of its accesses, then the
// registers it writes from R0 up (EPC also when an interrupt is taken after it).
//
// Execute asks it before each instruction. A reverse run (back to the previous stop) asks
// it after each undone instruction: the restored state is the one that instruction started
// from, so the answer is the hit it made going forward.
std::optional<WatchHit> WatchHitOfInstructionAtPc(const Machine& machine);

// Records the hit unless one came first in this run, and stops the machine.
void FireWatch(Machine& machine, const WatchHit& hit);

// An interrupt request has stored at address.
void NoteRequestWrite(Machine& machine, Word address);

// The register rows (bit n for row n) that the instruction ir writes, whatever their values.
std::uint32_t RegisterRowsWrittenBy(const Machine& machine, Word ir);

// A watch's name: "[0x8002]" for a memory word (brackets, as in the history's changes), "R5".
QString WatchTargetName(const Machine& machine, WatchTarget target);

// The status bar's text of a stop, e.g.
// "Watchpoint [0x8002] geschrieben von 0x0012 (Zeile 7): STW R1, (R2)", "Watchpoint R5 geschrieben …".
QString DescribeWatchStop(const Machine& machine, const WatchHit& hit);

}  // namespace q5
