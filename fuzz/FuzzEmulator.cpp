// SPDX-License-Identifier: GPL-3.0-or-later
// Runs memory images on the emulator for a bounded number of instructions, with random
// options, interrupt requests, a breakpoint line and step-over runs, then steps back and
// forward again through the journal. Any crash, sanitizer report, hang or runaway memory
// use is a finding, and so is a replay that does not bring back the machine it undid.
//
// Input: a header of ten bytes (options, ISR address, the interrupt schedule, the key, the
// breakpoint, the run pattern, the fill, the load address), then the image's words, low byte
// first, loaded from the load address on. fuzz/seeds/emulator holds the examples and the
// golden programs in this form (fuzz/make-seeds.sh).
#include "emulator/BackStep.h"
#include "emulator/Interrupts.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/MemoryGridCells.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "options/OptionSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

using namespace q5;

namespace {

constexpr std::size_t HeaderBytes = 10;
constexpr std::uint64_t InstructionLimit = 5000;

// Ends every run once the whole input has had its instructions, and posts interrupts
// from the header's schedule in between.
struct ScriptedPump : EventPump {
    Machine& Target;
    std::uint64_t Left = InstructionLimit;
    std::uint64_t Every;
    std::uint8_t Key;
    std::uint64_t Granted = 0;
    ScriptedPump(Machine& machine, std::uint64_t every, std::uint8_t key)
        : Target(machine), Every(every == 0 ? InstructionLimit : every), Key(key)
    {
    }

    std::uint64_t InstructionsBeforeEvents() override
    {
        Granted = Left < Every ? Left : Every;
        return Granted;
    }
    void ProcessEvents() override
    {
        Left -= Granted;
        if (Left == 0) {
            Stop(Target);
            return;
        }
        switch ((Left / Every) % 4) {
        case 0: ClockTickRequest(Target); break;
        case 1: InterruptButtonRequest(Target); break;
        case 2: TerminalKeyRequest(Target, Key++); break;
        default: break;
        }
    }
};

// With Animation on, every mark the core reports must land in a grid or nowhere.
struct CheckingView : EmulatorView {
    void MarkMoved(MarkKind kind, std::int32_t, std::int32_t to) override
    {
        if (to == NoMark) return;
        const GridCell cell =
            kind == MarkKind::RomRead ? RomCellOf(static_cast<Word>(to)) : RamCellOf(static_cast<Word>(to));
        if (cell.Row < 0 || cell.Column < 1 || cell.Column > 5) __builtin_trap();
    }
};

// What a back-step and its replay must bring back.
struct Snapshot {
    explicit Snapshot(const Machine& m)
        : R(m.R), PC(m.PC), IR(m.IR), EPC(m.EPC), SP(m.SP), Carry(m.Carry), Memory(m.Memory), Mmu(m.MmuRegisters),
          Display(m.DisplayValue), Lines(m.Terminal.Lines), TerminalLine(m.Terminal.TerminalLine),
          Messages(m.Messages.Lines), Pending(m.PendingInterrupt),
          Enable(m.InterruptEnable), Marks{m.RomReadMark, m.RamReadMark, m.RamWriteMark}
    {
    }
    bool operator==(const Snapshot&) const = default;

    std::array<Word, 16> R;
    Word PC, IR, EPC, SP;
    bool Carry;
    std::array<Word, MemoryWords> Memory;
    std::array<Word, MmuRegisterCount> Mmu;
    Word Display;
    std::deque<QString> Lines;
    int TerminalLine;
    std::deque<QString> Messages;
    int Pending;
    bool Enable;
    std::array<std::int32_t, 3> Marks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HeaderBytes) return 0;
    OptionSet options;
    const std::uint8_t flags = data[0];
    options.MMUopt = (flags & 1) != 0;
    options.Trap_opt = (flags & 2) != 0;
    options.dolopt = (flags & 4) != 0;
    options.InterOPT = (flags & 8) != 0;
    bool extendedOps = (flags & 16) != 0;
    options.IsrAddress = static_cast<Word>(data[1] | (data[2] << 8));

    // As the assembler makes it: the origin 0, then the origin of the image; the words take
    // the editor lines 1, 2, ... and wrap at the end of the address space as Word addresses do.
    const Word loadAddress = static_cast<Word>(data[8] | (data[9] << 8));
    CodeList code{{0, true, 0}, {loadAddress, true, 0}};
    for (std::size_t i = HeaderBytes; i + 1 < size; i += 2)
        code.push_back(
            {static_cast<Word>(data[i] | (data[i + 1] << 8)), false, static_cast<Word>((i - HeaderBytes) / 2 + 1)});

    auto machine = std::make_unique<Machine>(options, extendedOps);
    CheckingView view;
    ScriptedPump pump(*machine, data[3], data[4]);
    machine->View = &view;
    machine->Pump = &pump;
    machine->Animation = (flags & 64) != 0;
    machine->Journal.On = true;

    OpenEmulator(*machine, code);
    // Header byte 7 chooses how the words the input does not cover look: zero, or random
    // words from a generator seeded by the input, so short inputs make full images too.
    if ((data[7] & 1) != 0) {
        std::uint32_t state = 2463534242u ^ static_cast<std::uint32_t>(size) ^ (data[7] << 8);
        for (std::size_t i = HeaderBytes; i < size; ++i) state = state * 31u + data[i];
        for (std::uint32_t address = 0; address < 0x10000; address += 2) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            if (machine->AddressLines[address] == NoLine)
                PokeWord(*machine, static_cast<Word>(address), static_cast<Word>(state));
        }
    }
    machine->BreakOnError = (flags & 32) != 0;
    machine->BreakpointLine = data[5] == 0 ? NoEditorLine : data[5] * 4;
    // Alternate Go, step-over runs and single steps until the budget is used up.
    for (int round = 0; pump.Left > 0 && round < 64; ++round) {
        if ((data[6] >> (round % 8)) & 1)
            Run(*machine);
        else
            StepOver(*machine);
        Step(*machine);
        if (pump.Left > 0) --pump.Left;
        if ((flags & 128) != 0) ResetProgramCounter(*machine);
    }

    // A last Go as long as the input's length says, with its requests; then back over all
    // of it and forward again by single steps. The kept requests come back at their
    // instructions, so the machine must be the one before the back-steps. (Only this run:
    // a step-over's look at the next word may report an error outside any instruction, and
    // that is taken back but not replayed.)
    pump.Left = 1 + (size * 37 + data[3]) % 512;
    Run(*machine);
    const auto before = std::make_unique<Snapshot>(*machine);
    std::size_t back = 0;
    while (back < machine->InstructionCount && StepBack(*machine) == BackStepResult::SteppedBack) ++back;
    for (std::size_t i = 0; i < back; ++i) Step(*machine);
    if (!(Snapshot(*machine) == *before)) __builtin_trap();
    return 0;
}
