// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Opening.h"

#include "emulator/BackStep.h"
#include "emulator/Interrupts.h"
#include "emulator/Memory.h"
#include "emulator/RunControl.h"
#include "emulator/Terminal.h"
#include "options/OptionSet.h"

namespace q5 {

// Brings the machine to its starting state, loads a program into it and serves the window's
// buttons. OpenEmulator runs CreationFill, which ends in ClearMmu, then resets the run state and
// calls LoadProgramImage between setting and clearing LoadingImage. The journal is dropped along
// the way, so back-steps cover only what ran afterwards.
void ClearMmu(Machine& machine)
{
    ForgetJournal(machine);
    for (int i = 0; i < MmuRegisterCount; ++i) {
        machine.MmuRegisters[i] = i == 7 ? DefaultMmuPage7 : 0;
        machine.View->ShowMmuRegister(i);
    }
}

// These fields are set without records; ClearMmu then drops the older records, which no longer fit
// the state.
void CreationFill(Machine& machine)
{
    machine.DisplayValue = 0;
    machine.View->PaintDisplay();
    machine.TerminalStrobeChar = 255;
    machine.RomReadMark = NoMark;
    machine.RamReadMark = NoMark;
    machine.RamWriteMark = NoMark;
    ClearMmu(machine);
}

void LoadProgramImage(Machine& machine, const CodeList& code)
{
    Word address = 0;
    for (const CodeItem& item : code) {
        if (item.IsOrigin) {
            address = item.Value;
            continue;
        }
        // Untranslated, because after ClearMmu every page but 7 maps to page 0: with the MMU on,
        // 0x8000 would land at 0x0000.
        PutMem(machine, address, item.Value, false);
        machine.AddressLines[address] = item.Line;
        // Keyed by the byte address of the word; the second byte's entry stays NoLine.
        address = static_cast<Word>(address + 2);
    }
}

void OpenEmulator(Machine& machine, const CodeList& code)
{
    CreationFill(machine);
    SetInterruptEnabled(machine, machine.Options->InterOPT);
    machine.BreakpointLine = NoEditorLine;
    ClearWatches(machine);
    machine.PC = 0;
    machine.IR = 0;
    machine.TerminalArmed = false;
    // Lets PutMemSlow store into the ROM half; left set, it would let the program do so too.
    machine.LoadingImage = true;
    machine.Stopped = true;
    machine.ShownLine = NoEditorLine;
    machine.StepOverTarget = NoStepOverTarget;
    machine.PendingInterrupt = NoInterrupt;
    machine.BreakOnError = false;
    machine.ForceCarryRefresh = true;
    machine.AddressLines.fill(NoLine);
    LoadProgramImage(machine, code);
    machine.LoadingImage = false;
    // Discards whatever the load recorded, so that no back-step can take the image apart.
    ForgetJournal(machine);
    ShowLine(machine, machine.PC);
}

void CloseEmulator(Machine& machine)
{
    machine.Stopped = true;
    machine.View->SetGridsEditable(true);
    if (machine.ShownLine != NoEditorLine) machine.Editor->ResetActiveLine();
}

// A hand edit starts the journal anew after its own changes: recorded, they would sit below
// the next instruction and a back-step over that instruction would take the edit back too.
void ResetProgramCounter(Machine& machine)
{
    SetInterruptEnabled(machine, machine.Options->InterOPT);
    machine.PC = 0;
    machine.View->ShowPcReset();
    ShowLine(machine, 0);
    ForgetJournal(machine);
}

void ClearRam(Machine& machine)
{
    // The last address is included: 0x8000 to 0xA020 makes 4113 words.
    for (std::uint32_t address = RamStart; address <= ClearRamLast; address += 2)
        PokeWord(machine, static_cast<Word>(address), 0);
}

void ClearTerminal(Machine& machine)
{
    TerminalClear(machine);
    ForgetJournal(machine);
}

}  // namespace q5
