// SPDX-License-Identifier: GPL-3.0-or-later
#include "isa/Mnemonics.h"

#include "isa/BaseCodes.h"
#include "isa/UpperCase.h"

namespace q5 {

namespace {

using enum InstructionFormat;

// One row of the constant list that InitMnemonicTable copies into the table's slots. The name is a
// plain character pointer so that the list can be constexpr; it becomes a QString only when the
// slot is filled. A row carries no position: the first row becomes slot 1, the next slot 2.
struct SlotContent {
    const char* Name;
    Word Base;
    InstructionFormat Format;
};

// Slots 1 to 59, in table order.
constexpr SlotContent SlotContents[] = {
    {"NOT", BaseNOT, OneRegister},
    {"LSLC", BaseLSLC, OneRegister},
    {"LSRC", BaseLSRC, OneRegister},
    {"ASRC", BaseASRC, OneRegister},
    {"RLC", BaseRLC, OneRegister},
    {"RRC", BaseRRC, OneRegister},
    {"JMP", BaseJMP, OneRegister},
    {"MOV", BaseMOV, TwoRegisters},
    {"ADDU", BaseADDU, TwoRegisters},
    {"ADDC", BaseADDC, TwoRegisters},
    {"SUBU", BaseSUBU, TwoRegisters},
    {"SUBC", BaseSUBC, TwoRegisters},
    {"AND", BaseAND, TwoRegisters},
    {"OR", BaseOR, TwoRegisters},
    {"XOR", BaseXOR, TwoRegisters},
    {"LSL", BaseLSL, TwoRegisters},
    {"LSR", BaseLSR, TwoRegisters},
    {"ASR", BaseASR, TwoRegisters},
    {"CMPE", BaseCMPE, TwoRegisters},
    {"CMPNE", BaseCMPNE, TwoRegisters},
    {"CMPGT", BaseCMPGT, TwoRegisters},
    {"CMPLT", BaseCMPLT, TwoRegisters},
    {"CMPEI", BaseCMPEI, RegisterImmediate},
    {"MOVI", BaseMOVI, RegisterImmediate},
    {"ADDI", BaseADDI, RegisterImmediate},
    {"SUBI", BaseSUBI, RegisterImmediate},
    {"ANDI", BaseANDI, RegisterImmediate},
    {"LSLI", BaseLSLI, RegisterImmediate},
    {"LSRI", BaseLSRI, RegisterImmediate},
    {"BSETI", BaseBSETI, RegisterImmediate},
    {"BCLRI", BaseBCLRI, RegisterImmediate},
    {"LDW", BaseLDW, LoadStore},
    {"STW", BaseSTW, LoadStore},
    {"BR", BaseBR, Branch},
    {"JSR", BaseJSR, Branch},
    {"BT", BaseBT, Branch},
    {"BF", BaseBF, Branch},
    {"BSRI", BaseBSRI, Branch},
    {"TRAP", BaseTRAP, Trap},
    {"RFI", BaseRFI, NoOperand},
    {"EEPC", BaseEEPC, NoOperand},
    {"HALT", BaseHALT, NoOperand},
    {".ORG", 0, Directive},
    {".DEFW", 0, Directive},
    {".DEFS", 0, Directive},
    {".EQU", 0, Directive},
    {".ASCII", 0, Directive},
    {".ASSHO", 0, Directive},
    {".END", 0, Directive},
    {".STACK", 0, Directive},
    {".PUSH", 0, Directive},
    {".POP", 0, Directive},
    {".PRHEX", BasePRHEX, Print},
    {".PRDEZ", BasePRDEZ, Print},
    {".PRSTR", BasePRSTR, Print},
    {".PRNEWLINE", BasePRNEWLINE, PrintNoOperand},
    {".LOCAL", 0, Directive},
    {".ENDLOCAL", 0, Directive},
    {".EXTOP", 0, Directive},
};
// This catches a row added or dropped, but not two rows swapped. The order must agree with
// MnemonicIndex by hand: MOV is the eighth row because MnemonicMOV is 8.
static_assert(std::size(SlotContents) == MnemonicSlots - 1);

// The low six bits of the last character pick one of 64 buckets for the length: MOV gives 3 * 64 +
// 22 = 214. Names may share a bucket, so a caller still compares the whole name. The name must not
// be empty, since back() needs a character.
std::size_t BucketOf(QStringView name) { return std::size_t(name.size()) * 64 + (name.back().unicode() & 63); }

int FindExact(const MnemonicTable& table, QStringView token)
{
    // Both tests must come before BucketOf: an empty token has no last character, and one of 11
    // characters would index at 704 or above, past the end of Buckets.
    if (token.isEmpty() || token.size() > MnemonicTable::LongestName) return NoMnemonic;
    for (const std::uint8_t position : table.Buckets[BucketOf(token)])
        if (table.Slots[position].Name == token) return position;
    return NoMnemonic;
}

// False for a non-ASCII unit even if it is a capital, because upper-casing can turn such a unit
// into an ASCII letter (U+017F becomes S) and so into a name that matches.
bool IsUpperCaseAscii(QStringView token)
{
    for (const QChar c : token)
        if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z')) return false;
    return true;
}

}  // namespace

void InitMnemonicTable(MnemonicTable& table)
{
    // Without this, filling a table a second time would list every position twice in its bucket.
    for (auto& bucket : table.Buckets) bucket.clear();
    table.Slots = {};
    // Counting starts at 1 because position 0 means NoMnemonic; slots 0 and 60 keep their default,
    // empty contents.
    int position = 1;
    for (const SlotContent& entry : SlotContents) {
        table.Slots[position] = {QString::fromLatin1(entry.Name), entry.Base, entry.Format};
        table.Buckets[BucketOf(table.Slots[position].Name)].push_back(std::uint8_t(position));
        ++position;
    }
}

int FindMnemonic(const MnemonicTable& table, const QString& token)
{
    // Slot 60 is empty and never matches, so an empty token finds nothing. Pass 2 leaves a
    // line in its case after the first double quote, which may lie in the label before the
    // mnemonic; tokens in upper case already, the usual ones, need no copy.
    if (const int exact = FindExact(table, token); exact != NoMnemonic || IsUpperCaseAscii(token)) return exact;
    // The copy leaves the caller's token alone. The second search usually looks in another bucket,
    // as the last character changes: mov is sought in 246, MOV in 214.
    QString upper = token;
    UpperCaseCodeUnits(upper, upper.size());
    return FindExact(table, upper);
}

// Compares exactly, so the token must be in upper case already: r1 gives NoRegister.
Word RegisterNumber(const QString& token)
{
    if (token == u"SP") return StackPointerOperand;
    // The length test comes first, so that token[0] and token[1] exist when they are read.
    if (token.size() < 2 || token.size() > 3 || token[0] != u'R') return NoRegister;
    const char16_t first = token[1].unicode();
    if (first < '0' || first > '9') return NoRegister;
    if (token.size() == 2) return first - '0';
    const char16_t second = token[2].unicode();
    // A first digit other than 1 is refused here, which rules out R01 and R20; the limit on the
    // second digit rules out R16.
    if (first != '1' || second < '0' || second > '5') return NoRegister;  // R10..R15 only
    return 10 + (second - '0');
}

}  // namespace q5
