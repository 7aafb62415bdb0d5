// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/RunChecks.h"

#include "checks/RegistersRead.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/Opening.h"
#include "emulator/PrintOperations.h"
#include "emulator/Watchpoints.h"
#include "isa/AddressSpace.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"
#include "options/OptionSet.h"

namespace q5 {

namespace {

constexpr unsigned ReturnRegister = 15;
constexpr std::uint8_t WordWritten = 1;
constexpr std::uint8_t WordWrittenByProgram = 2;
constexpr std::uint8_t WordExecuted = 4;
constexpr std::uint8_t WordInImage = 8;

constexpr std::uint8_t FastPlain = 0;
constexpr std::uint8_t FastLoad = 1;
constexpr std::uint8_t FastStore = 2;
constexpr std::uint8_t SlowOnly = 3;

std::uint8_t KindOf(Word ir)
{
    switch (GroupOf(ir)) {
    case GroupOf(BaseMOV):
    case GroupOf(BaseMOVI):
    case GroupOf(BaseBR):
    case GroupOf(BaseBT):
    case GroupOf(BaseBF):
    case GroupOf(BaseHALT): return FastPlain;
    case GroupOf(BaseJMP): return FirstOf(ir) == ReturnRegister ? SlowOnly : FastPlain;
    case GroupOf(BaseLDW): return FastLoad;
    case GroupOf(BaseSTW): return FastStore;
    default: return SlowOnly;  // prints, stack, calls, interrupts
    }
}

constexpr std::size_t MaxCalls = 4096;  // subroutines that never return drop the oldest calls

QString Address(const Machine& machine, Word address) { return FormatWord(*machine.Options, address); }

// "Zeile 12 (0x0010)", or only the address where no line loaded the word.
QString Place(const Machine& machine, Word address)
{
    const Word line = machine.AddressLines[address];
    if (line == NoLine) return Address(machine, address);
    return QStringLiteral("Zeile %1 (%2)").arg(line).arg(Address(machine, address));
}

bool InRam(Word address) { return address >= RamStart; }

}  // namespace

RunChecks::RunChecks(const Machine& machine)
{
    for (std::uint32_t address = 0; address < 0x10000; address += 2)
        if (machine.AddressLines[address] != NoLine)
            Words[MemoryIndex(static_cast<Word>(address))] = WordWritten | WordInImage;
    if (machine.AddressLines[machine.PC] == NoLine) OutsideProgram = true;
    const bool extendedOps = *machine.ExtendedOps;
    for (std::uint32_t word = 0; word < 0x10000; ++word) {
        const auto ir = static_cast<Word>(word);
        const auto writes = static_cast<std::uint16_t>(RegisterRowsWrittenBy(machine, ir) & 0xFFFFu);
        Uses[word] = {RegistersReadBy(ir, extendedOps), writes, KindOf(ir)};
    }
}

void RunChecks::RegisterTypedIn(int row)
{
    if (row >= 0 && row < 16) WrittenRegisters |= static_cast<std::uint16_t>(1u << row);
}

void RunChecks::WordTypedIn(Word address) { Words[MemoryIndex(address)] |= WordWritten; }

void RunChecks::RamCleared()
{
    for (std::uint32_t address = RamStart; address <= ClearRamLast; address += 2) {
        std::uint8_t& bits = Words[MemoryIndex(static_cast<Word>(address))];
        if ((bits & WordInImage) == 0) bits = 0;
    }
}

void RunChecks::StartOverTrusting(const Machine& machine)
{
    WrittenRegisters = 0xFFFF;
    for (std::uint8_t& bits : Words) bits = static_cast<std::uint8_t>(WordWritten | (bits & WordInImage));
    OutsideProgram = machine.AddressLines[machine.PC] == NoLine;
    Interrupts = InterruptCheck();
    Calls.clear();
    StackPointerSets = 0;
    Reported.clear();
    FoundHints.clear();
    SeenCount = 0;
}

void RunChecks::Report(const Machine& machine, CheckKind kind, const QString& text)
{
    Report(machine, kind, machine.PC, text);
}

void RunChecks::Report(const Machine& machine, CheckKind kind, Word at, const QString& text)
{
    if (FoundHints.size() >= MaxHints || !Reported.insert({kind, at}).second) return;
    FoundHints.push_back({kind, at, machine.AddressLines[at], text, SeenCount});
}

void RunChecks::BeforeInstruction(const Machine& machine)
{
    ++SeenCount;
    if (machine.Options->MMUopt) return;
    const Word pc = machine.PC;
    const Word ir = machine.Memory[MemoryIndex(pc)];
    const InstructionUse use = Uses[ir];
    const std::uint8_t bits = Words[MemoryIndex(pc)];
    const bool runBefore = (bits & (WordInImage | WordExecuted | WordWrittenByProgram)) == (WordInImage | WordExecuted);
    if (runBefore && !OutsideProgram && (use.Reads & ~WrittenRegisters) == 0 && use.Kind != SlowOnly &&
        Interrupts.Idle() && machine.PendingInterrupt == NoInterrupt) [[likely]] {
        if (use.Kind == FastPlain) {
            WrittenRegisters |= use.Writes;
            return;
        }
        const auto address = static_cast<Word>(machine.R[SecondOf(ir)] + 2 * SubOf(ir));
        std::uint8_t& target = Words[MemoryIndex(address)];
        if (!InRam(address) || (use.Kind == FastLoad && (target & WordWritten) != 0)) {
            WrittenRegisters |= use.Writes;
            return;
        }
        if (use.Kind == FastStore && (target & WordExecuted) == 0) {
            target |= WordWritten | WordWrittenByProgram;
            return;
        }
    }
    CheckInFull(machine, ir);
}

void RunChecks::CheckInFull(const Machine& machine, Word ir)
{
    CheckFetch(machine);
    CheckRegisters(machine, ir);
    CheckMemory(machine, ir);
    if (const std::optional<QString> text = Interrupts.Before(machine, ir))
        Report(machine, CheckKind::InterruptHandler, *text);

    const auto next = static_cast<Word>(machine.PC + 2);
    switch (GroupOf(ir)) {
    case GroupOf(BaseJSR):
    case GroupOf(BaseBSRI): NoteCall(machine, next); break;
    case GroupOf(BaseJMP):
        if (FirstOf(ir) == ReturnRegister) CheckReturn(machine, machine.R[ReturnRegister]);
        break;
    case GroupOf(ExtendedPush):
        if (*machine.ExtendedOps && SubOf(ir) == SubOf(ExtendedMovToSp)) ++StackPointerSets;
        break;
    default: break;
    }
}

void RunChecks::CheckRegisters(const Machine& machine, Word ir)
{
    const std::uint16_t read = RegistersReadBy(ir, *machine.ExtendedOps);
    const std::uint16_t unwritten = read & static_cast<std::uint16_t>(~WrittenRegisters);
    if (unwritten != 0 && machine.Options->CheckUnwrittenRegister) {
        unsigned n = 0;
        while ((unwritten & (1u << n)) == 0) ++n;
        Report(machine, CheckKind::UnwrittenRegister,
               QStringLiteral("%1 liest R%2, bevor ihm ein Wert zugewiesen wurde (das Register zeigt \"XXXX\")")
                   .arg(Place(machine, machine.PC))
                   .arg(n));
    }
    // Reported once: from here on the register counts as written, so one mistake is one hint.
    WrittenRegisters |= read | static_cast<std::uint16_t>(RegisterRowsWrittenBy(machine, ir) & 0xFFFFu);
}

void RunChecks::CheckFetch(const Machine& machine)
{
    const Word pc = machine.PC;
    const std::uint8_t bits = Words[MemoryIndex(pc)];
    Words[MemoryIndex(pc)] = bits | WordExecuted;
    if (!machine.Options->CheckCodeWords) return;
    if ((bits & WordWrittenByProgram) != 0) {
        Report(machine, CheckKind::CodeWords,
               QStringLiteral("Der Befehl bei %1 wurde vom Programm selbst geschrieben und wird jetzt ausgeführt")
                   .arg(Place(machine, pc)));
        return;
    }
    const bool outside = machine.AddressLines[pc] == NoLine;
    if (outside && !OutsideProgram) {
        const Word last = machine.InstructionAddress;
        Report(machine, CheckKind::CodeWords, last,
               QStringLiteral("Nach %1 geht es bei %2 weiter, wo kein Befehl des Programms steht")
                   .arg(Place(machine, last), Address(machine, pc)));
    }
    OutsideProgram = outside;
}

void RunChecks::CheckMemory(const Machine& machine, Word ir)
{
    const Word s = machine.R[SecondOf(ir)];
    switch (GroupOf(ir)) {
    case GroupOf(BaseLDW): CheckRead(machine, static_cast<Word>(s + 2 * SubOf(ir))); break;
    case GroupOf(BaseSTW): CheckStore(machine, static_cast<Word>(s + 2 * SubOf(ir))); break;
    case GroupOf(BaseBSRI): CheckRead(machine, static_cast<Word>(machine.PC + 2 + BranchDisplacement(ir))); break;
    case GroupOf(BasePRSTR):
        if (SubOf(ir) == SubOf(BasePRSTR) && SecondOf(ir) == SecondOf(BasePRSTR)) {
            Word address = machine.R[FirstOf(ir)];
            for (int count = 0; count < MaxStringWords; ++count) {
                CheckRead(machine, address);
                if (PeekWord(machine, address) == 0) break;
                address = static_cast<Word>(address + 2);
            }
        }
        break;
    case GroupOf(ExtendedPush):
        if (!*machine.ExtendedOps) break;
        if (SubOf(ir) == SubOf(ExtendedPush)) CheckPush(machine);
        if (SubOf(ir) == SubOf(ExtendedPop)) CheckRead(machine, machine.SP);
        break;
    default: break;
    }
}

// Device ports and ROM are no RAM words: only words at RamStart and above are checked.
void RunChecks::CheckRead(const Machine& machine, Word address)
{
    if (!InRam(address)) return;
    std::uint8_t& bits = Words[MemoryIndex(address)];
    if ((bits & WordWritten) != 0) return;
    bits |= WordWritten;  // one hint per word
    if (!machine.Options->CheckUnwrittenRam) return;
    Report(machine, CheckKind::UnwrittenRam,
           QStringLiteral("%1 liest das RAM-Wort %2, bevor etwas hineingeschrieben wurde")
               .arg(Place(machine, machine.PC), Address(machine, address)));
}

void RunChecks::CheckStore(const Machine& machine, Word address)
{
    if (!InRam(address)) return;  // ROM refuses it with an emulator error of its own
    std::uint8_t& bits = Words[MemoryIndex(address)];
    const bool overCode = (bits & WordExecuted) != 0;
    bits |= WordWritten | WordWrittenByProgram;
    if (overCode && machine.Options->CheckCodeWords)
        Report(machine, CheckKind::CodeWords,
               QStringLiteral("%1 überschreibt den Befehl von %2")
                   .arg(Place(machine, machine.PC), Place(machine, static_cast<Word>(address & ~1u))));
}

void RunChecks::CheckPush(const Machine& machine)
{
    const auto address = static_cast<Word>(machine.SP - 2);
    if (machine.Options->CheckStack) {
        if (!InRam(address))
            Report(machine, CheckKind::Stack,
                   QStringLiteral("%1 legt ein Wort bei %2 ab, außerhalb des RAM: der Stapel ist übergelaufen")
                       .arg(Place(machine, machine.PC), Address(machine, address)));
        else if (machine.AddressLines[address] != NoLine)
            Report(machine, CheckKind::Stack,
                   QStringLiteral("%1 legt ein Wort in das Programm bei %2: der Stapel ist übergelaufen")
                       .arg(Place(machine, machine.PC), Place(machine, address)));
    }
    if (!InRam(address)) return;
    Words[MemoryIndex(address)] |= WordWritten | WordWrittenByProgram;
}

void RunChecks::NoteCall(const Machine& machine, Word returnAddress)
{
    if (Calls.size() == MaxCalls) Calls.erase(Calls.begin());
    Calls.push_back({returnAddress, machine.PC, machine.SP, StackPointerSets});
}

// A subroutine left some other way (a jump back, a loop that never returns) leaves its call
// on the list; a return to an older call's address drops the calls above it silently.
void RunChecks::CheckReturn(const Machine& machine, Word target)
{
    if (Calls.empty()) return;
    std::size_t match = Calls.size();
    while (match > 0 && Calls[match - 1].ReturnAddress != target) --match;
    const Call call = Calls.back();
    if (match == 0) {
        Calls.pop_back();
        if (machine.Options->CheckReturn)
            Report(machine, CheckKind::Return,
                   QStringLiteral("Das Unterprogramm, aufgerufen in %1, kehrt mit JMP R15 nach %2 zurück statt nach "
                                  "%3: R15 wurde überschrieben, etwa von einem Aufruf, der es nicht gesichert hat")
                       .arg(Place(machine, call.CallAddress), Address(machine, target),
                            Address(machine, call.ReturnAddress)));
        return;
    }
    const bool top = match == Calls.size();
    Calls.resize(match - 1);
    const bool stackMoved =
        *machine.ExtendedOps && machine.SP != call.StackPointer && StackPointerSets == call.StackPointerSets;
    if (top && stackMoved && machine.Options->CheckReturn)
        Report(machine, CheckKind::Return,
               QStringLiteral("Das Unterprogramm, aufgerufen in %1, kehrt mit SP = %2 zurück statt mit %3: PUSH und "
                              "POP gleichen sich nicht aus")
                   .arg(Place(machine, call.CallAddress), Address(machine, machine.SP),
                        Address(machine, call.StackPointer)));
}

}  // namespace q5
