// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/RegistersRead.h"

#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"

namespace q5 {

namespace {

// Works out from an instruction word alone which registers it uses and whether it reads or sets
// the carry. RegistersReadBy picks by group and hands the groups with mixed forms to helpers,
// which look at the finer fields. The results are bit masks, so callers can combine them with
// their own sets of written or changed registers. Nothing here keeps state or looks at the
// machine.
constexpr std::uint16_t Bit(unsigned n) { return static_cast<std::uint16_t>(1u << n); }

std::uint16_t PrintOperationReads(Word ir)
{
    // The three printing forms share one sub field and differ in the second; the register printed
    // is in the first.
    if (SubOf(ir) != SubOf(BasePRDEZ)) return 0;
    switch (SecondOf(ir)) {
    case SecondOf(BasePRDEZ):
    case SecondOf(BasePRHEX):
    case SecondOf(BasePRSTR): return Bit(FirstOf(ir));
    default: return 0;
    }
}

std::uint16_t ExtendedReads(Word ir)
{
    switch (SubOf(ir)) {
    case SubOf(ExtendedMovToSp):
    case SubOf(ExtendedPush): return Bit(FirstOf(ir));
    default: return 0;
    }
}

// Groups 2 and 3: the register forms read R[d] and R[s], the immediate ones R[d]; MOV and
// MOVI only write it.
std::uint16_t RegisterGroupReads(Word ir)
{
    const std::uint16_t d = Bit(FirstOf(ir));
    // In the immediate forms this field holds the constant, so s must not be used for them.
    const std::uint16_t s = Bit(SecondOf(ir));
    switch (OpcodeOf(ir)) {
    case OpcodeOf(BaseMOV): return s;
    case OpcodeOf(BaseNOT): return d;
    case OpcodeOf(BaseMOVI): return 0;
    case OpcodeOf(UnusedRegisterOpcode):
    case OpcodeOf(UnusedImmediateOpcode): return 0;
    case OpcodeOf(BaseCMPE):
    case OpcodeOf(BaseCMPNE):
    case OpcodeOf(BaseCMPGT):
    case OpcodeOf(BaseCMPLT): return d | s;
    default: return GroupOf(ir) == GroupOf(BaseMOV) ? d | s : d;  // the immediate forms: d only
    }
}

}  // namespace

std::uint16_t RegistersReadBy(Word ir, bool extendedOps)
{
    switch (GroupOf(ir)) {
    case GroupOf(BasePRDEZ): return PrintOperationReads(ir);
    case GroupOf(ExtendedPush): return extendedOps ? ExtendedReads(ir) : 0;
    case GroupOf(BaseMOV):
    case GroupOf(BaseMOVI): return RegisterGroupReads(ir);
    case GroupOf(BaseLDW): return Bit(SecondOf(ir));
    // A store uses both its value and its address base; a load, above, only the base, since its
    // first register is written.
    case GroupOf(BaseSTW): return Bit(FirstOf(ir)) | Bit(SecondOf(ir));
    case GroupOf(BaseJMP): return Bit(FirstOf(ir));
    default: return 0;
    }
}

bool ReadsCarry(Word ir)
{
    switch (OpcodeOf(ir)) {
    case OpcodeOf(BaseADDC):
    case OpcodeOf(BaseSUBC):
    case OpcodeOf(BaseRLC):
    case OpcodeOf(BaseRRC): return true;
    // BT and BF are told by their group, whatever their remaining bits.
    default: return GroupOf(ir) == GroupOf(BaseBT) || GroupOf(ir) == GroupOf(BaseBF);
    }
}

bool WritesCarry(Word ir)
{
    switch (OpcodeOf(ir)) {
    case OpcodeOf(BaseADDC):
    case OpcodeOf(BaseSUBC):
    case OpcodeOf(BaseLSLC):
    case OpcodeOf(BaseLSRC):
    case OpcodeOf(BaseASRC):
    case OpcodeOf(BaseCMPE):
    case OpcodeOf(BaseCMPNE):
    case OpcodeOf(BaseCMPGT):
    case OpcodeOf(BaseCMPLT):
    case OpcodeOf(BaseCMPEI):
    case OpcodeOf(BaseRLC):
    case OpcodeOf(BaseRRC): return true;
    default: return false;
    }
}

}  // namespace q5
