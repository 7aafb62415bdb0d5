// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/Machine.h"
#include "timeline/TerminalSnapshot.h"

#include <array>
#include <cstdint>
#include <memory>

namespace q5 {

// Memory is kept in pages; a snapshot shares every page that is equal to the previous
// snapshot's, so a program that touches a few pages costs a few pages a snapshot.
constexpr std::size_t SnapshotPageWords = 512;
constexpr std::size_t SnapshotPages = MemoryWords / SnapshotPageWords;
using SnapshotPage = std::array<Word, SnapshotPageWords>;

// Everything an instruction or an input can change, at one instruction count. Run control
// (Stopped, LastStop, InstructionCount, the breakpoints, the watches) and what only an
// opening changes (AddressLines, the options) are not part of it.
struct MachineSnapshot {
    std::uint64_t Executed = 0;
    std::array<Word, 16> R{};
    Word PC = 0, IR = 0, InstructionAddress = 0, EPC = 0, SP = 0;
    bool Carry = false;
    std::array<std::shared_ptr<const SnapshotPage>, SnapshotPages> Pages;
    std::array<Word, MmuRegisterCount> MmuRegisters{};
    Word DisplayValue = 0;
    bool TerminalArmed = false;
    std::uint8_t TerminalStrobeChar = OpeningStrobeChar;
    TerminalSnapshot Terminal;
    MessageList Messages;
    bool InterruptEnable = false;
    int PendingInterrupt = NoInterrupt;
    std::int32_t ShownLine = NoEditorLine;
    bool LastShownCarry = false;
    bool ForceCarryRefresh = true;
    std::int32_t RomReadMark = NoMark, RamReadMark = NoMark, RamWriteMark = NoMark;
};

// previous may be null; its equal pages are shared.
std::unique_ptr<MachineSnapshot> CaptureSnapshot(const Machine& machine, const MachineSnapshot* previous);

// Puts the snapshot's state into the machine and tells the view what differs from what
// the machine held before, once per value.
void RestoreSnapshot(Machine& machine, const MachineSnapshot& snapshot, EmulatorView& view);

// Whether two machines hold the same values of all that a snapshot keeps, but the marked
// line, which a run and a jump mark each in their own way.
bool SameMachineState(const Machine& a, const Machine& b);

}  // namespace q5
