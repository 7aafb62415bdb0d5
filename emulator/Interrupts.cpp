// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Interrupts.h"

#include "emulator/BackStep.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Memory.h"
#include "isa/InstructionWord.h"
#include "options/OptionSet.h"

#include <utility>

namespace q5 {

namespace {

// Carries a request from its source to the handler and back. A source or TRAP sets
// PendingInterrupt, TakeInterrupt saves PC in EPC and enters the handler, and ReturnFromInterrupt
// resumes at EPC. The hardware sources also store a cause word and turn the enable off. Registers
// and flags are recorded in the journal before they change, since it keeps old values.
constexpr int HardwareVector = 0;
constexpr int ExchangedRegister = 2;

// A request's store, which a watch sees though no instruction made it.
void PutRequestWord(Machine& machine, Word address, Word value)
{
    PutMem(machine, address, value, false);
    NoteRequestWrite(machine, address);
}

}  // namespace

void TakeInterrupt(Machine& machine)
{
    // PC already holds the address of whatever would have come next: the word after the
    // instruction, or a taken branch's target.
    RecordEpc(machine);
    machine.EPC = machine.PC;
    machine.View->ShowEpc();
    const OptionSet& options = *machine.Options;
    if (options.Trap_opt) {
        // With IsrAddress 0x0100, request 3 fetches its handler's address from 0x0106.
        // PendingInterrupt selects the word, so it may be cleared only afterwards.
        const auto vector = static_cast<Word>(options.IsrAddress + 2 * machine.PendingInterrupt);
        machine.PC = Fetch(machine, vector, false);
    } else {
        machine.PC = options.IsrAddress;
    }
    RecordPendingInterrupt(machine, NoInterrupt);
    machine.PendingInterrupt = NoInterrupt;
}

void ExecuteTrap(Machine& machine, Word ir)
{
    // Without the option no request is made, and PendingInterrupt stays as it was.
    if (!machine.Options->Trap_opt) {
        ReportInvalidInstruction(machine);
        return;
    }
    RecordPendingInterrupt(machine, static_cast<int>(FirstOf(ir)));
    machine.PendingInterrupt = static_cast<int>(FirstOf(ir));  // replaces a pending hardware request
}

void ReturnFromInterrupt(Machine& machine)
{
    machine.PC = machine.EPC;
    SetInterruptEnabled(machine, true);
}

void ExchangeEpc(Machine& machine)
{
    RecordEpc(machine);
    RecordRegister(machine, ExchangedRegister);
    std::swap(machine.EPC, machine.R[ExchangedRegister]);
    if (machine.Animation) {
        machine.View->ShowRegister(ExchangedRegister);
        machine.View->ShowRegister(EpcRow);
    }
}

bool InterruptEnabled(const Machine& machine) { return machine.InterruptEnable; }

void SetInterruptEnabled(Machine& machine, bool on)
{
    RecordInterruptEnable(machine, on);
    machine.InterruptEnable = on;
    machine.View->ShowInterruptEnabled(on);
}

bool InterruptButtonRequest(Machine& machine)
{
    // Tested before the InputRecording is made, so a refused press starts none.
    if (!machine.InterruptEnable) return false;
    // Lives until the function returns, so the whole request happens within its lifetime.
    const InputRecording input(machine, InputKind::InterruptButton);
    RecordPendingInterrupt(machine, HardwareVector);
    machine.PendingInterrupt = HardwareVector;
    PutRequestWord(machine, InterruptCause, CauseButton);
    SetInterruptEnabled(machine, false);
    return true;
}

void ClockTickRequest(Machine& machine)
{
    const InputRecording input(machine, InputKind::ClockTick);
    RecordPendingInterrupt(machine, HardwareVector);
    // Stored whatever was pending before: a waiting request 3 becomes 0.
    machine.PendingInterrupt = HardwareVector;
    PutRequestWord(machine, InterruptCause, CauseClock);
    SetInterruptEnabled(machine, false);
}

bool TerminalKeyRequest(Machine& machine, std::uint8_t code)
{
    if (!machine.InterruptEnable) return false;
    const InputRecording input(machine, InputKind::TerminalKey, code);
    // The key and its cause are both stored before this function returns, so the handler finds
    // them when the request is taken.
    PutRequestWord(machine, KeyData, code);
    PutRequestWord(machine, InterruptCause, CauseTerminalKey);
    RecordPendingInterrupt(machine, HardwareVector);
    machine.PendingInterrupt = HardwareVector;
    SetInterruptEnabled(machine, false);
    return true;
}

}  // namespace q5
