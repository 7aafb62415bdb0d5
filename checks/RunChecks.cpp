// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/RunChecks.h"

#include "checks/HintPlace.h"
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

// Follows a run instruction by instruction and reports registers and RAM words read without a
// value, jumps out of the program, stores into code, unbalanced stacks, wrong returns, handler
// changes and endless wait loops. The constructor works out what each possible instruction word
// uses. BeforeInstruction takes a short path when that table and the word's marks show nothing new
// to find, and hands the rest to CheckInFull. Both paths must update the same marks in Words and
// WrittenRegisters, or later checks judge by stale state. Report collects the hints, one per kind
// and address.
constexpr unsigned ReturnRegister = 15;
// Marks in one byte per memory word; several can hold at once. A loaded word starts at 9
// (WordWritten and WordInImage), becomes 13 once executed and 15 once the program also stores into
// it.
constexpr std::uint8_t WordWritten = 1;
constexpr std::uint8_t WordWrittenByProgram = 2;
constexpr std::uint8_t WordExecuted = 4;
constexpr std::uint8_t WordInImage = 8;
constexpr std::uint8_t WordOfHostCode = 16;  // code the host loaded without a line (a test's fixture)

// FastPlain needs only the register masks, FastLoad and FastStore also a look at the target word;
// SlowOnly goes through CheckInFull whatever the state.
constexpr std::uint8_t FastPlain = 0;
constexpr std::uint8_t FastLoad = 1;
constexpr std::uint8_t FastStore = 2;
constexpr std::uint8_t SlowOnly = 3;

// The instructions where a loop closes: the wait-loop check looks at the machine there.
bool IsBranch(Word ir)
{
    const unsigned group = GroupOf(ir);
    return group == GroupOf(BaseBR) || group == GroupOf(BaseBT) || group == GroupOf(BaseBF) ||
        group == GroupOf(BaseJMP);
}

std::uint8_t KindOf(Word ir)
{
    switch (GroupOf(ir)) {
    case GroupOf(BaseMOV):
    case GroupOf(BaseMOVI):
    case GroupOf(BaseBR):
    case GroupOf(BaseBT):
    case GroupOf(BaseBF):
    case GroupOf(BaseHALT): return FastPlain;
    // JMP R15 is how a subroutine returns, so it must reach CheckReturn; jumps through other
    // registers need no call bookkeeping.
    case GroupOf(BaseJMP): return FirstOf(ir) == ReturnRegister ? SlowOnly : FastPlain;
    case GroupOf(BaseLDW): return FastLoad;
    case GroupOf(BaseSTW): return FastStore;
    default: return SlowOnly;  // prints, stack, calls, interrupts
    }
}

constexpr std::size_t MaxCalls = 4096;  // subroutines that never return drop the oldest calls

QString Address(const Machine& machine, Word address) { return FormatWord(*machine.Options, address); }

bool InRam(Word address) { return address >= RamStart; }

// The immediate 2 sits in the second field and the register in the first, so these are the exact
// words of SUBI Rn, 2 and ADDI Rn, 2.
Word StackPushWord(unsigned n) { return WithFirst(WithSecond(BaseSUBI, 2), n); }
Word StackPopWord(unsigned n) { return WithFirst(WithSecond(BaseADDI, 2), n); }

// The register whose pairs of words, each loaded by one line, are the assembler's two-word
// .PUSH (SUBI Rn, 2; STW Rx, 0(Rn)) or .POP (LDW Rx, 0(Rn); ADDI Rn, 2); -1 for none or
// for several. R15 is never one: JSR writes it.
int TwoWordStackRegister(const Machine& machine)
{
    std::uint16_t found = 0;
    for (std::uint32_t address = 0; address + 2 < 0x10000; address += 2) {
        const Word line = machine.AddressLines[address];
        if (line == NoLine || machine.AddressLines[address + 2] != line) continue;
        const Word first = machine.Memory[MemoryIndex(static_cast<Word>(address))];
        const Word second = machine.Memory[MemoryIndex(static_cast<Word>(address + 2))];
        // The 0xFF00 mask below ignores just the two register fields, so an offset other than 0
        // does not match.
        const unsigned pushed = FirstOf(first);
        if (first == StackPushWord(pushed) && (second & 0xFF00u) == BaseSTW && SecondOf(second) == pushed)
            found |= static_cast<std::uint16_t>(1u << pushed);
        const unsigned popped = SecondOf(first);
        if ((first & 0xFF00u) == BaseLDW && second == StackPopWord(popped))
            found |= static_cast<std::uint16_t>(1u << popped);
    }
    // found & (found - 1) drops the lowest set bit, so anything left means several candidates:
    // 0x2000 gives R13, 0x3000 gives -1.
    if (found == 0 || (found & (found - 1)) != 0 || found == (1u << ReturnRegister)) return -1;
    int n = 0;
    while ((found & (1u << n)) == 0) ++n;
    return n;
}

}  // namespace

RunChecks::RunChecks(const Machine& machine)
{
    for (std::uint32_t address = 0; address < 0x10000; address += 2)
        if (machine.AddressLines[address] != NoLine)
            Words[MemoryIndex(static_cast<Word>(address))] = WordWritten | WordInImage;
    // A start outside the program is taken as given; CheckFetch reports only the step from inside
    // to outside.
    if (machine.AddressLines[machine.PC] == NoLine) OutsideProgram = true;
    StackRegister = TwoWordStackRegister(machine);
    const bool extendedOps = *machine.ExtendedOps;
    // 32 bits wide, since a 16-bit counter would wrap after 0xFFFF and never end the loop. The
    // table is built once, with the extended operations as set at this moment.
    for (std::uint32_t word = 0; word < 0x10000; ++word) {
        const auto ir = static_cast<Word>(word);
        const auto writes = static_cast<std::uint16_t>(RegisterRowsWrittenBy(machine, ir) & 0xFFFFu);
        std::uint8_t kind = KindOf(ir);
        // What moves the stack register, but a pop's ADDI, goes the full way: a push is checked
        // there, anything else makes the stack's height unknown.
        if (StackRegister >= 0 && (writes & (1u << StackRegister)) != 0 && ir != StackPopWord(StackRegister))
            kind = SlowOnly;
        Uses[word] = {RegistersReadBy(ir, extendedOps), writes, kind, IsBranch(ir)};
    }
}

void RunChecks::CountWordAsWritten(Word address) { Words[MemoryIndex(address)] |= WordWritten; }

void RunChecks::CountWordAsProgram(const Machine& machine, Word address)
{
    // Such a word has no source line, so WordOfHostCode is what makes InProgram accept it.
    Words[MemoryIndex(address)] |= WordWritten | WordInImage | WordOfHostCode;
    if (address == machine.PC) OutsideProgram = false;
}

void RunChecks::RegisterTypedIn(int row)
{
    if (row >= 0 && row < 16) WrittenRegisters |= static_cast<std::uint16_t>(1u << row);
    WaitLoops.Changed();  // a loop testing the register may end now
}

void RunChecks::WordTypedIn(Word address)
{
    CountWordAsWritten(address);
    WaitLoops.Changed();
}

void RunChecks::RamCleared()
{
    WaitLoops.Changed();  // a loop polling a cleared word may end now
    for (std::uint32_t address = RamStart; address <= ClearRamLast; address += 2) {
        std::uint8_t& bits = Words[MemoryIndex(static_cast<Word>(address))];
        // Words of the program image keep all their marks; others lose even WordExecuted and may
        // be reported as unwritten on the next read.
        if ((bits & WordInImage) == 0) bits = 0;
    }
}

bool RunChecks::InProgram(const Machine& machine, Word address) const
{
    // Odd addresses are excluded before the host-code lookup because the marks are kept per word,
    // not per byte.
    return machine.AddressLines[address] != NoLine ||
        ((address & 1u) == 0 && (Words[MemoryIndex(address)] & WordOfHostCode) != 0);
}

void RunChecks::StartOverTrusting(const Machine& machine)
{
    // What is unknown about the new past counts as written, which avoids false hints at the price
    // of missed ones.
    WrittenRegisters = 0xFFFF;
    for (std::uint8_t& bits : Words) bits = static_cast<std::uint8_t>(WordWritten | (bits & WordInImage));
    OutsideProgram = !InProgram(machine, machine.PC);
    Interrupts = InterruptCheck();
    Calls.clear();
    StackPointerSets = 0;
    StackRegisterSets = 0;
    // With Reported empty the same place can be found again, and SeenCount restarts, so the caller
    // must add its own base to Seen.
    Reported.clear();
    FoundHints.clear();
    SeenCount = 0;
    WaitLoops.Changed();  // its kept state is of the past left behind
}

void RunChecks::Report(const Machine& machine, CheckKind kind, const QString& text)
{
    Report(machine, kind, machine.PC, text);
}

void RunChecks::Report(const Machine& machine, CheckKind kind, Word at, const QString& text)
{
    // The limit is tested first, so Reported stops growing with the list. A second hint of the
    // same kind at the same address is dropped even if its text differs.
    if (FoundHints.size() >= MaxHints || !Reported.insert({kind, at}).second) return;
    FoundHints.push_back({kind, at, machine.AddressLines[at], text, SeenCount});
}

void RunChecks::BeforeInstruction(const Machine& machine)
{
    // Counted before any early return, so Seen stays in step with the instructions run.
    ++SeenCount;
    if (machine.Options->MMUopt) return;
    const Word pc = machine.PC;
    const Word ir = machine.Memory[MemoryIndex(pc)];
    const InstructionUse use = Uses[ir];
    const std::uint8_t bits = Words[MemoryIndex(pc)];
    // True for a program word that has run and was not stored over: 13 & 14 = 12 passes, 15 & 14 =
    // 14 fails. A word's first run takes the full path, which sets WordExecuted.
    const bool runBefore = (bits & (WordInImage | WordExecuted | WordWrittenByProgram)) == (WordInImage | WordExecuted);
    // These conditions stand for the checks that would have work to do: fetch, registers, calls
    // and stack, then interrupts, where even a merely pending one has to reach Interrupts.Before.
    if (runBefore && !OutsideProgram && (use.Reads & ~WrittenRegisters) == 0 && use.Kind != SlowOnly &&
        Interrupts.Idle() && machine.PendingInterrupt == NoInterrupt) [[likely]] {
        if (use.Kind == FastPlain) {
            WrittenRegisters |= use.Writes;
            if (use.Branch) CheckWaitLoop(machine);
            return;
        }
        // The cast wraps at 16 bits: a base of 0xFFFE with a sub field of 2 gives 0x0002.
        const auto address = static_cast<Word>(machine.R[SecondOf(ir)] + 2 * SubOf(ir));
        std::uint8_t& target = Words[MemoryIndex(address)];
        if (use.Kind == FastStore) WaitLoops.Changed();
        if (!InRam(address)) {
            if (address == KeyData && use.Kind == FastLoad) WaitLoops.ReadKeyData();
            WrittenRegisters |= use.Writes;
            return;
        }
        // Loads of a word without a value and stores over an executed word fall through to
        // CheckInFull, which reports them.
        if (use.Kind == FastLoad && (target & WordWritten) != 0) {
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

void RunChecks::CheckWaitLoop(const Machine& machine)
{
    if (!machine.Options->CheckWaitLoop) return;
    if (const std::optional<WaitLoopCheck::Found> found = WaitLoops.AtBranch(machine, SeenCount))
        Report(machine, CheckKind::WaitLoop, found->At, found->Text);
}

void RunChecks::CheckInFull(const Machine& machine, Word ir)
{
    if (machine.PendingInterrupt != NoInterrupt) WaitLoops.Interrupted(machine);
    if (Uses[ir].Branch) CheckWaitLoop(machine);
    // Runs before CheckMemory so the instruction's own word is already marked executed; a store
    // onto itself then counts as overwriting code.
    CheckFetch(machine);
    CheckRegisters(machine, ir);
    CheckMemory(machine, ir);
    if (const std::optional<QString> text = Interrupts.Before(machine, ir))
        Report(machine, CheckKind::InterruptHandler, *text);

    if (StackRegister >= 0) CheckStackRegister(machine, ir);

    const auto next = static_cast<Word>(machine.PC + 2);
    switch (GroupOf(ir)) {
    case GroupOf(BaseJSR):
    case GroupOf(BaseBSRI): NoteCall(machine, next); break;
    case GroupOf(BaseJMP):
        if (FirstOf(ir) == ReturnRegister) CheckReturn(machine, machine.R[ReturnRegister]);
        break;
    case GroupOf(ExtendedPush):
        // A newly set SP makes the heights before and after incomparable, so CheckReturn skips the
        // SP comparison when this count moved during the call.
        if (*machine.ExtendedOps && SubOf(ir) == SubOf(ExtendedMovToSp)) ++StackPointerSets;
        break;
    default: break;
    }
}

void RunChecks::CheckRegisters(const Machine& machine, Word ir)
{
    const std::uint16_t read = RegistersReadBy(ir, *machine.ExtendedOps);
    // With reads 0x0012 (R1, R4) and R1 written, 0x0010 is left and the hint names R4. Of several
    // unwritten registers only the lowest is named.
    const std::uint16_t unwritten = read & static_cast<std::uint16_t>(~WrittenRegisters);
    if (unwritten != 0 && machine.Options->CheckUnwrittenRegister) {
        unsigned n = 0;
        while ((unwritten & (1u << n)) == 0) ++n;
        Report(machine, CheckKind::UnwrittenRegister,
               QStringLiteral("%1 liest R%2, bevor ihm ein Wert zugewiesen wurde (das Register zeigt \"XXXX\")")
                   .arg(HintPlace(machine, machine.PC))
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
                   .arg(HintPlace(machine, pc)));
        return;
    }
    // A run that stays outside is reported once, at the instruction that left, which is why the
    // hint's place is InstructionAddress and not PC.
    const bool outside = !InProgram(machine, pc);
    if (outside && !OutsideProgram) {
        const Word last = machine.InstructionAddress;
        Report(machine, CheckKind::CodeWords, last,
               QStringLiteral("Nach %1 geht es bei %2 weiter, wo kein Befehl des Programms steht")
                   .arg(HintPlace(machine, last), Address(machine, pc)));
    }
    OutsideProgram = outside;
}

void RunChecks::CheckMemory(const Machine& machine, Word ir)
{
    const Word s = machine.R[SecondOf(ir)];
    switch (GroupOf(ir)) {
    case GroupOf(BaseLDW): {
        const auto address = static_cast<Word>(s + 2 * SubOf(ir));
        if (address == KeyData) WaitLoops.ReadKeyData();
        CheckRead(machine, address);
        break;
    }
    case GroupOf(BaseSTW):
        WaitLoops.Changed();
        CheckStore(machine, static_cast<Word>(s + 2 * SubOf(ir)));
        break;
    // BSRI reads a word in memory placed relative to the next instruction, so that word needs a
    // value just as loaded data does.
    case GroupOf(BaseBSRI): CheckRead(machine, static_cast<Word>(machine.PC + 2 + BranchDisplacement(ir))); break;
    case GroupOf(BasePRSTR):
        WaitLoops.Changed();  // every print changes the terminal; other words of the group are errors
        if (SubOf(ir) == SubOf(BasePRSTR) && SecondOf(ir) == SecondOf(BasePRSTR)) {
            Word address = machine.R[FirstOf(ir)];
            // Walks the string up to and including its zero word; MaxStringWords ends the walk
            // where no zero follows.
            for (int count = 0; count < MaxStringWords; ++count) {
                CheckRead(machine, address);
                if (PeekWord(machine, address) == 0) break;
                address = static_cast<Word>(address + 2);
            }
        }
        break;
    case GroupOf(ExtendedPush):
        if (!*machine.ExtendedOps) break;
        if (SubOf(ir) == SubOf(ExtendedPush)) {
            WaitLoops.Changed();
            CheckPush(machine);
        }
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
    // Marked even with the switch off, so turning it on later does not report this word.
    bits |= WordWritten;  // one hint per word
    if (!machine.Options->CheckUnwrittenRam) return;
    Report(machine, CheckKind::UnwrittenRam,
           QStringLiteral("%1 liest das RAM-Wort %2, bevor etwas hineingeschrieben wurde")
               .arg(HintPlace(machine, machine.PC), Address(machine, address)));
}

void RunChecks::CheckStore(const Machine& machine, Word address)
{
    if (!InRam(address)) return;  // ROM refuses it with an emulator error of its own
    std::uint8_t& bits = Words[MemoryIndex(address)];
    // Read before the marks change. WordWrittenByProgram, set next, also makes CheckFetch report
    // the word if it is executed later.
    const bool overCode = (bits & WordExecuted) != 0;
    bits |= WordWritten | WordWrittenByProgram;
    if (overCode && machine.Options->CheckCodeWords)
        Report(machine, CheckKind::CodeWords,
               QStringLiteral("%1 überschreibt den Befehl von %2")
                   .arg(HintPlace(machine, machine.PC), HintPlace(machine, static_cast<Word>(address & ~1u))));
}

void RunChecks::CheckPush(const Machine& machine)
{
    const auto address = static_cast<Word>(machine.SP - 2);
    CheckStackWord(machine, address);
    if (!InRam(address)) return;
    Words[MemoryIndex(address)] |= WordWritten | WordWrittenByProgram;
}

// A push is about to store at address.
void RunChecks::CheckStackWord(const Machine& machine, Word address)
{
    if (!machine.Options->CheckStack) return;
    if (!InRam(address))
        Report(machine, CheckKind::Stack,
               QStringLiteral("%1 legt ein Wort bei %2 ab, außerhalb des RAM: der Stapel ist übergelaufen")
                   .arg(HintPlace(machine, machine.PC), Address(machine, address)));
    else if (machine.AddressLines[address] != NoLine)
        Report(machine, CheckKind::Stack,
               QStringLiteral("%1 legt ein Wort in das Programm bei %2: der Stapel ist übergelaufen")
                   .arg(HintPlace(machine, machine.PC), HintPlace(machine, address)));
}

// The two-word push's SUBI, or another write to the stack register.
void RunChecks::CheckStackRegister(const Machine& machine, Word ir)
{
    const auto n = static_cast<unsigned>(StackRegister);
    // Only the SUBI is looked at: the STW after it stores at the lowered address, so the check
    // comes one instruction early.
    if (ir == StackPushWord(n))
        CheckStackWord(machine, static_cast<Word>(machine.R[n] - 2));
    else if (ir != StackPopWord(n) && (Uses[ir].Writes & (1u << n)) != 0)
        ++StackRegisterSets;
}

void RunChecks::NoteCall(const Machine& machine, Word returnAddress)
{
    if (Calls.size() == MaxCalls) Calls.erase(Calls.begin());
    const Word stackRegister = StackRegister >= 0 ? machine.R[static_cast<unsigned>(StackRegister)] : Word{0};
    Calls.push_back({returnAddress, machine.PC, machine.SP, StackPointerSets, stackRegister, StackRegisterSets});
}

// A subroutine left some other way (a jump back, a loop that never returns) leaves its call
// on the list; a return to an older call's address drops the calls above it silently.
void RunChecks::CheckReturn(const Machine& machine, Word target)
{
    if (Calls.empty()) return;
    // Searched from the newest call, so recursion matches the innermost one. match counts from 1:
    // with three calls and a return to the second it is 2, and resize(1) drops that call and the
    // one above.
    std::size_t match = Calls.size();
    while (match > 0 && Calls[match - 1].ReturnAddress != target) --match;
    const Call call = Calls.back();
    if (match == 0) {
        // No call on the list expects this address, so only the newest is taken as finished; the
        // older ones may still return properly.
        Calls.pop_back();
        if (machine.Options->CheckReturn)
            Report(machine, CheckKind::Return,
                   QStringLiteral("Das Unterprogramm, aufgerufen in %1, kehrt mit JMP R15 nach %2 zurück statt nach "
                                  "%3: R15 wurde überschrieben, etwa von einem Aufruf, der es nicht gesichert hat")
                       .arg(HintPlace(machine, call.CallAddress), Address(machine, target),
                            Address(machine, call.ReturnAddress)));
        return;
    }
    const bool top = match == Calls.size();
    Calls.resize(match - 1);
    // SP at the call is compared with SP at the return: 0x9000 against 0x8FFE means one PUSH
    // without its POP.
    const bool stackMoved =
        *machine.ExtendedOps && machine.SP != call.StackPointer && StackPointerSets == call.StackPointerSets;
    if (top && stackMoved && machine.Options->CheckReturn)
        Report(machine, CheckKind::Return,
               QStringLiteral("Das Unterprogramm, aufgerufen in %1, kehrt mit SP = %2 zurück statt mit %3: PUSH und "
                              "POP gleichen sich nicht aus")
                   .arg(HintPlace(machine, call.CallAddress), Address(machine, machine.SP),
                        Address(machine, call.StackPointer)));
    if (StackRegister < 0) return;
    const Word height = machine.R[static_cast<unsigned>(StackRegister)];
    // A second Return hint at this address would be dropped by Report, so with both stacks
    // unbalanced only the SP one appears.
    if (top && height != call.StackRegisterValue && StackRegisterSets == call.StackRegisterSets &&
        machine.Options->CheckReturn)
        Report(machine, CheckKind::Return,
               QStringLiteral("Das Unterprogramm, aufgerufen in %1, kehrt mit R%2 = %3 zurück statt mit %4: .PUSH und "
                              ".POP gleichen sich nicht aus")
                   .arg(HintPlace(machine, call.CallAddress))
                   .arg(StackRegister)
                   .arg(Address(machine, height), Address(machine, call.StackRegisterValue)));
}

}  // namespace q5
