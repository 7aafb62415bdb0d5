// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/CheckHint.h"
#include "checks/InterruptCheck.h"
#include "checks/WaitLoopCheck.h"
#include "emulator/ExecutionObserver.h"
#include "emulator/MemoryMap.h"
#include "isa/Word.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace q5 {

// The checks that point out legal instructions doing the wrong thing. Shown every
// instruction before it runs (Machine::Observer), they change nothing in the machine: no
// message, no stop. Each check asks its switch in the option set at the moment of use.
// A hint is given once per check and instruction address, at most MaxHints in all.
//
// Made right after the opening: the words the opening loaded count as written, the
// registers as unwritten. With the MMU on the checks stay quiet: what they know of
// memory is by physical word, what the program means is by logical address.
//
// An instruction already run from the program, whose operands were all written, that
// neither calls nor returns nor meets an interrupt goes a short way (a table lookup and a
// few bit tests), so a run with the checks keeps most of its speed.
class RunChecks : public ExecutionObserver {
public:
    static constexpr std::size_t MaxHints = 100;

    explicit RunChecks(const Machine& machine);
    void BeforeInstruction(const Machine& machine) override;
    const std::vector<CheckHint>& Hints() const { return FoundHints; }
    std::uint64_t Seen() const { return SeenCount; }  // the instructions shown to the checks

    // What the user did by hand, between two instructions: a register row or a memory word
    // typed in holds a value from then on (rows past R15 are no general register). After
    // "Clear RAM" (ClearRam) the words it cleared hold nothing written or run any more,
    // except those of the image, which count as written from the opening on.
    void RegisterTypedIn(int row);
    void WordTypedIn(Word address);
    void RamCleared();
    // Goes on from a machine whose past the checks did not see (a run that started anew
    // from an earlier position): every register and word counts as written, no call or
    // handler as open and no word as run or written by the program, and the hints are
    // forgotten. It may miss a mistake of that past, never report one it did not see.
    void StartOverTrusting(const Machine& machine);

    // What outside the program can end a wait (the clock, the terminal, the Interrupt
    // button): the host tells it at the start and whenever it changes.
    void SetInterruptSources(const InterruptSources& sources) { WaitLoops.SetSources(sources); }

    // What the host set before the run (a test case's registers and memory words) counts as
    // written; values the machine happened to hold do not.
    void CountRegisterAsWritten(unsigned n) { WrittenRegisters |= static_cast<std::uint16_t>(1u << n); }
    void CountWordAsWritten(Word address);
    // Code the host loaded without a source line (a test's fixture) is part of the program.
    void CountWordAsProgram(const Machine& machine, Word address);

private:
    // What the fast path needs of an instruction word, worked out once per word at the start.
    struct InstructionUse {
        std::uint16_t Reads = 0;
        std::uint16_t Writes = 0;
        std::uint8_t Kind = 0;  // FastPlain, FastLoad, FastStore or SlowOnly
        bool Branch = false;    // BR, BT, BF, JMP: where a wait loop closes
    };

    struct Call {
        Word ReturnAddress;
        Word CallAddress;
        Word StackPointer;
        std::uint32_t StackPointerSets;  // MOV SP, Rs seen before the call
        Word StackRegisterValue;
        std::uint32_t StackRegisterSets;
    };

    void CheckInFull(const Machine& machine, Word ir);
    void CheckRegisters(const Machine& machine, Word ir);
    void CheckFetch(const Machine& machine);
    void CheckMemory(const Machine& machine, Word ir);
    void CheckRead(const Machine& machine, Word address);
    void CheckStore(const Machine& machine, Word address);
    void CheckPush(const Machine& machine);
    void CheckStackWord(const Machine& machine, Word address);
    void CheckStackRegister(const Machine& machine, Word ir);
    void NoteCall(const Machine& machine, Word returnAddress);
    void CheckReturn(const Machine& machine, Word target);
    void CheckWaitLoop(const Machine& machine);
    bool InProgram(const Machine& machine, Word address) const;
    void Report(const Machine& machine, CheckKind kind, const QString& text);  // at PC
    void Report(const Machine& machine, CheckKind kind, Word at, const QString& text);

    std::vector<InstructionUse> Uses = std::vector<InstructionUse>(0x10000);
    std::uint16_t WrittenRegisters = 0;
    // Per memory word: written (by the image or the program), written by the program, executed.
    std::vector<std::uint8_t> Words = std::vector<std::uint8_t>(MemoryWords);
    bool OutsideProgram = false;  // the fetch hint is given once per excursion
    InterruptCheck Interrupts;
    WaitLoopCheck WaitLoops;
    std::deque<Call> Calls;  // a deque: the oldest call goes cheaply once there are MaxCalls
    std::uint32_t StackPointerSets = 0;
    // The register of the two-word .PUSH/.POP (".STACK"), found in the image: the pair of
    // words one line loaded, SUBI Rn, 2 with STW Rx, 0(Rn) or LDW Rx, 0(Rn) with ADDI Rn, 2.
    // -1 without such a pair, or with pairs of several registers.
    int StackRegister = -1;
    std::uint32_t StackRegisterSets = 0;  // writes to it other than the pairs' SUBI and ADDI
    std::set<std::pair<CheckKind, Word>> Reported;
    std::vector<CheckHint> FoundHints;
    std::uint64_t SeenCount = 0;
};

}  // namespace q5
