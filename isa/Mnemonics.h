// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace q5 {

// Positions in the mnemonic table that the assembler names.
enum MnemonicIndex : int {
    NoMnemonic = 0,
    MnemonicMOV = 8,
    DirectiveORG = 43,
    DirectiveDEFW = 44,
    DirectiveDEFS = 45,
    DirectiveEQU = 46,
    DirectiveASCII = 47,
    DirectiveASSHO = 48,
    DirectiveEND = 49,
    DirectiveSTACK = 50,
    DirectivePUSH = 51,
    DirectivePOP = 52,
    DirectivePRHEX = 53,
    DirectivePRDEZ = 54,
    DirectivePRSTR = 55,
    DirectivePRNEWLINE = 56,
    DirectiveLOCAL = 57,
    DirectiveENDLOCAL = 58,
    DirectiveEXTOP = 59,
    MnemonicSlots = 60,
};

// How a slot's operands are read and put into its base code; pass 2 picks the encoder by it.
enum class InstructionFormat : std::uint8_t {
    None,               // position 0 and the empty slot 60
    OneRegister,        // R:  d
    TwoRegisters,       // RR: d, s
    RegisterImmediate,  // RI: d, imm
    LoadStore,          // M:  d, off(s)
    Branch,             // B:  target, as offset12
    Trap,               // T:  trap number in the first field
    NoOperand,          // N
    Print,              // P:  the register in the first field
    PrintNoOperand,     // P0
    Directive,          // the other directives, carried out by AssembleDirective
};

struct MnemonicSlot {
    QString Name;   // upper case; directives with their leading point; slot 60 empty
    Word Base = 0;  // group and sub fields; directives 0 except the print directives
    InstructionFormat Format = InstructionFormat::None;
};

// The 60 slots, numbered 1 to 60 (index 0 unused), with a name index for FindMnemonic:
// the positions by the name's length and last character, a few names per bucket. Every
// line of every pass and every keystroke's analysis looks a mnemonic up, and hashing the
// token cost more than all of the scanning.
struct MnemonicTable {
    static constexpr qsizetype LongestName = 10;  // .PRNEWLINE
    std::array<MnemonicSlot, MnemonicSlots + 1> Slots;
    std::array<std::vector<std::uint8_t>, (LongestName + 1) * 64> Buckets;
};

// Fills slots 1 to 59 in their fixed order.
void InitMnemonicTable(MnemonicTable& table);

// The position of the token, upper-cased one code unit at a time and then compared
// exactly with the names as stored, or 0.
int FindMnemonic(const MnemonicTable& table, const QString& token);

// Operand number of a register name.
constexpr Word StackPointerOperand = 16;  // SP: fits no field, only the extended MOV forms
constexpr Word NoRegister = 0xFFFF;

// 0..15 for R0..R15 (no leading zeros), 16 for SP, 0xFFFF for anything else.
Word RegisterNumber(const QString& token);

}  // namespace q5
