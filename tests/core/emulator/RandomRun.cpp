// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomRun.h"

#include "emulator/Interrupts.h"
#include "emulator/Opening.h"
#include "emulator/RunControl.h"
#include "isa/BaseCodes.h"

#include <algorithm>

using namespace q5;

namespace {

// Every instruction, the invalid encodings of groups 2 and 3 and the print and extended
// forms; TRAP, RFI and HALT less often, so that programs get somewhere.
// clang-format off
constexpr Word Bases[] = {
    BaseMOV, BaseADDU, BaseADDC, BaseSUBU, BaseAND, BaseOR, BaseXOR, BaseNOT, BaseLSL, BaseLSR, BaseASR,
    BaseSUBC, BaseLSLC, BaseLSRC, BaseASRC, BaseCMPE, BaseCMPNE, BaseCMPGT, BaseCMPLT, BaseMOVI, BaseADDI,
    BaseSUBI, BaseANDI, BaseLSLI, BaseLSRI, BaseBSETI, BaseBCLRI, BaseCMPEI, BaseRLC, BaseRRC,
    UnusedRegisterOpcode, UnusedImmediateOpcode, BaseLDW, BaseLDW, BaseSTW, BaseSTW, BaseSTW, BaseEEPC,
    BaseBSRI, BaseBR, BaseJSR, BaseBT, BaseBF, BaseJMP, BasePRDEZ, BasePRHEX, BasePRSTR, BasePRNEWLINE,
    ExtendedMovToSp, ExtendedMovFromSp, ExtendedPush, ExtendedPop, BaseTRAP, BaseRFI, BaseHALT};
// clang-format on

// Registers the programs start with: the device page (terminal, display, key, cause and
// the MMU window lie within sub 0..15 words of 0x7000), RAM, an odd address, the two
// halves of a terminal handshake, a branch-free jump target.
constexpr std::array<Word, 16> StartRegisters = {0,      0x7000, 0x8000, 0x8001, 0x0241, 0x0341, 0x020A, 0x030A,
                                                 0x0010, 0x8010, 0x0008, 0xFFFF, 0x0208, 0x0308, 0x1234, 0x0040};

Word RandomWord(std::mt19937& random)
{
    std::uniform_int_distribution<int> percent(0, 99);
    // Some words are drawn from all 16 bits, which also reaches encodings that the table does not
    // list.
    if (percent(random) < 15) return static_cast<Word>(random());
    const Word base = Bases[std::uniform_int_distribution<std::size_t>(0, std::size(Bases) - 1)(random)];
    // Groups 4 and up keep the sub field for their operands; a branch goes a short way.
    const unsigned fields = random() & 0x0FFFu;
    switch (GroupOf(base)) {
    case GroupOf(BaseBR):
    case GroupOf(BaseJSR):
    case GroupOf(BaseBT):
    case GroupOf(BaseBF):
    case GroupOf(BaseBSRI):
        // The mask keeps a negative offset within its 12 bits: -12 becomes 0xFF4 and leaves the
        // group bits of base untouched.
        return static_cast<Word>(
            base | (static_cast<unsigned>(std::uniform_int_distribution<int>(-12, 12)(random)) & 0x0FFFu));
    case GroupOf(BaseLDW):
    case GroupOf(BaseSTW):
    case GroupOf(BaseEEPC):
    case GroupOf(BaseJMP):
    case GroupOf(BaseTRAP):
    case GroupOf(BaseRFI):
    case GroupOf(BaseHALT): return static_cast<Word>(base | fields);
    // Here bits 8 to 11 select the operation, so just the low byte is random; fields 0xF11 added
    // to MOVI, 0x3400, gives 0x3411 and stays a MOVI.
    default: return static_cast<Word>(base | (fields & 0x00FFu));
    }
}

}  // namespace

// One generator feeds all the draws in turn, so adding, removing or moving a draw changes what the
// later ones give for the same seed. The standard leaves the distributions' algorithm open, so a
// seed may give another program with another standard library.
RandomProgram::RandomProgram(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    Options.MMUopt = chance(30);
    Options.Trap_opt = chance(40);
    Options.InterOPT = chance(70);
    Options.dolopt = chance(50);
    ExtendedOps = chance(50);
    Animation = chance(70);
    BreakOnError = chance(20);
    Go = chance(50);
    // Batch sizes get a generator of their own in RandomRun, so drawing them cannot alter the
    // program.
    BatchSeed = random();

    const int length = std::uniform_int_distribution<int>(8, 64)(random);
    for (int i = 0; i < length; ++i) Words.push_back(RandomWord(random));
    // An even address of a loaded word: with 64 words the highest is 2 * 63 = 126.
    Options.IsrAddress = static_cast<Word>(2 * std::uniform_int_distribution<int>(0, length - 1)(random));
    if (chance(30)) BreakpointLine = std::uniform_int_distribution<int>(1, length)(random);

    // Short strings for .PRSTR and words to load: printable characters and some zeros.
    for (int i = 0; i < 64; ++i)
        RamWords.push_back(chance(15) ? Word{0}
                                      : static_cast<Word>(std::uniform_int_distribution<int>(0x20, 0x7E)(random)));
    Registers = StartRegisters;
    for (Word& value : Registers)
        if (chance(20)) value = static_cast<Word>(random());

    std::uint64_t before = 0;
    const int requests = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < requests; ++i) {
        // Adding up gaps keeps Requests sorted, which DeliverRequestsDue relies on; a gap of 0
        // puts two requests at the same count.
        before += std::uniform_int_distribution<std::uint64_t>(0, 40)(random);
        const auto kind = static_cast<Input>(std::uniform_int_distribution<int>(0, 2)(random));
        Requests.push_back({before, kind, static_cast<std::uint8_t>(random())});
    }
}

// The program is kept by reference and must outlive the run. The options are copied, and the
// machine is built from the copies, which are declared before it and so are ready first.
RandomRun::RandomRun(const RandomProgram& program, bool journal)
    : m_program(program), m_options(program.Options), m_extendedOps(program.ExtendedOps),
      m_machine(std::make_unique<q5::Machine>(m_options, m_extendedOps)), m_batches(program.BatchSeed)
{
    q5::Machine& machine = *m_machine;
    m_shown.M = &machine;
    machine.View = &m_shown;
    machine.Editor = &m_shown;
    machine.Pump = this;
    machine.Animation = program.Animation;
    machine.Journal.On = journal;
    CodeList code{{0, true, 0}};
    for (std::size_t i = 0; i < program.Words.size(); ++i)
        code.push_back({program.Words[i], false, static_cast<Word>(i + 1)});
    OpenEmulator(machine, code);
    // Registers, RAM and switches are set on the opened machine, and the shown values are loaded
    // last so that they start from the finished state.
    machine.R = program.Registers;
    std::copy(program.RamWords.begin(), program.RamWords.end(), machine.Memory.begin() + MemoryIndex(RamStart));
    machine.BreakOnError = program.BreakOnError;
    machine.BreakpointLine = program.BreakpointLine;
    m_shown.Load(machine);
}

void RandomRun::RunTo(std::uint64_t target) { Execute(target, true); }

// After n successful back-steps, RunOn(n) returns to the count where they began.
void RandomRun::RunOn(std::uint64_t count) { Execute(m_executed + count, false); }

BackStepResult RandomRun::StepBack()
{
    const BackStepResult result = q5::StepBack(*m_machine);
    // The position in Requests does not move back, so a request already delivered is not made a
    // second time from here.
    if (result == BackStepResult::SteppedBack) --m_executed;
    return result;
}

void RandomRun::Execute(std::uint64_t target, bool deliver)
{
    m_target = target;
    m_deliver = deliver;
    // A Go may end before the target, for instance at a HALT or a breakpoint; the loop then starts
    // it again until the count is reached.
    while (m_executed < target) {
        DeliverRequestsDue();
        if (m_program.Go) {
            // InstructionCount starts from zero with each Run, so the total is this base plus that
            // count: 40 + 7 = 47.
            m_runBase = m_executed;
            ::Run(*m_machine);
            m_executed = m_runBase + m_machine->InstructionCount;
        } else {
            Step(*m_machine);
            ++m_executed;
        }
    }
}

void RandomRun::DeliverRequestsDue()
{
    if (!m_deliver) return;
    const auto& requests = m_program.Requests;
    for (; m_nextRequest < requests.size() && requests[m_nextRequest].Before <= m_executed; ++m_nextRequest) {
        if (requests[m_nextRequest].Before < m_executed) continue;  // due while a run went past it
        switch (requests[m_nextRequest].Kind) {
        case RandomProgram::Input::Button: InterruptButtonRequest(*m_machine); break;
        case RandomProgram::Input::Clock: ClockTickRequest(*m_machine); break;
        case RandomProgram::Input::Key: TerminalKeyRequest(*m_machine, requests[m_nextRequest].Key); break;
        }
    }
}

// Go runs in batches of random size that end at the next request and at the target.
std::uint64_t RandomRun::InstructionsBeforeEvents()
{
    const std::uint64_t executed = m_runBase + m_machine->InstructionCount;
    std::uint64_t next = m_target;
    if (m_deliver && m_nextRequest < m_program.Requests.size())
        next = std::min(next, std::max(m_program.Requests[m_nextRequest].Before, executed + 1));
    const std::uint64_t batch = std::uniform_int_distribution<std::uint64_t>(1, 16)(m_batches);
    return std::min(batch, next - executed);
}

void RandomRun::ProcessEvents()
{
    m_executed = m_runBase + m_machine->InstructionCount;
    // Returning here leaves a request due exactly at the target undelivered; the next RunTo makes
    // it before its first instruction.
    if (m_executed >= m_target) {
        Stop(*m_machine);
        return;
    }
    DeliverRequestsDue();
}
