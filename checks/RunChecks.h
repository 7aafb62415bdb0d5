// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checks/InterruptCheck.h"
#include "emulator/ExecutionObserver.h"
#include "emulator/MemoryMap.h"
#include "isa/Word.h"

#include <QString>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace q5 {

enum class CheckKind : std::uint8_t { UnwrittenRegister, UnwrittenRam, InterruptHandler, Return, CodeWords, Stack };

// One hint: the line and address of the instruction it is about, and its German text
// (without the leading "Hinweis: ").
struct CheckHint {
    CheckKind Kind;
    Word Address = 0;
    Word Line = NoLine;
    QString Text;
};

// The checks that point out legal instructions doing the wrong thing. Shown every
// instruction before it runs (Machine::Observer), they change nothing in the machine: no
// message, no stop. Each check asks its switch in the option set at the moment of use.
// A hint is given once per check and instruction address, at most MaxHints in all.
//
// Made right after the opening: the words the opening loaded count as written, the
// registers as unwritten. With the MMU on the memory checks stay quiet, as logical and
// physical addresses part.
class RunChecks : public ExecutionObserver {
public:
    static constexpr std::size_t MaxHints = 100;

    explicit RunChecks(const Machine& machine);
    void BeforeInstruction(const Machine& machine) override;
    const std::vector<CheckHint>& Hints() const { return FoundHints; }

private:
    struct Call {
        Word ReturnAddress;
        Word CallAddress;
        Word StackPointer;
        std::uint32_t StackPointerSets;  // MOV SP, Rs seen before the call
    };

    void CheckRegisters(const Machine& machine, Word ir);
    void CheckFetch(const Machine& machine);
    void CheckMemory(const Machine& machine, Word ir);
    void CheckRead(const Machine& machine, Word address);
    void CheckStore(const Machine& machine, Word address);
    void CheckPush(const Machine& machine);
    void NoteCall(const Machine& machine, Word returnAddress);
    void CheckReturn(const Machine& machine, Word target);
    void Report(const Machine& machine, CheckKind kind, const QString& text);  // at PC
    void Report(const Machine& machine, CheckKind kind, Word at, const QString& text);

    std::uint16_t WrittenRegisters = 0;
    // Per memory word: written (by the image or the program), written by the program, executed.
    std::vector<std::uint8_t> Words = std::vector<std::uint8_t>(MemoryWords);
    bool OutsideProgram = false;  // the fetch hint is given once per excursion
    InterruptCheck Interrupts;
    std::vector<Call> Calls;
    std::uint32_t StackPointerSets = 0;
    std::set<std::pair<CheckKind, Word>> Reported;
    std::vector<CheckHint> FoundHints;
};

}  // namespace q5
