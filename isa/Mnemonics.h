#pragma once

#include "isa/Word.h"

#include <QHash>
#include <QString>

#include <array>

// Positions in the mnemonic table. The position of a mnemonic selects its format:
// 1-7 one register, 8-22 two registers, 23-31 register and immediate, 32-33 load/store,
// 34-38 branches, 39 TRAP, 40-42 no operand, 43-59 directives, 60 never matches.
enum MnemonicIndex : int {
    NoMnemonic = 0,
    FirstOneRegister = 1, LastOneRegister = 7,
    MnemonicMOV = 8,
    FirstTwoRegisters = 8, LastTwoRegisters = 22,
    FirstRegisterImmediate = 23, LastRegisterImmediate = 31,
    MnemonicLDW = 32, MnemonicSTW = 33,
    FirstBranch = 34, MnemonicTRAP = 39,
    FirstNoOperand = 40, LastNoOperand = 42,
    DirectiveORG = 43, DirectiveDEFW = 44, DirectiveDEFS = 45, DirectiveEQU = 46,
    DirectiveASCII = 47, DirectiveASSHO = 48, DirectiveEND = 49, DirectiveSTACK = 50,
    DirectivePUSH = 51, DirectivePOP = 52, DirectivePRHEX = 53, DirectivePRDEZ = 54,
    DirectivePRSTR = 55, DirectivePRNEWLINE = 56, DirectiveLOCAL = 57, DirectiveENDLOCAL = 58,
    DirectiveEXTOP = 59,
    MnemonicSlots = 60,
};

struct MnemonicSlot {
    QString Name;   // upper case; directives with their leading point; slot 60 empty
    Word Base = 0;  // group and sub fields; directives 0 except the print directives
};

// The 60 slots, numbered 1 to 60 (index 0 unused), with a name index for FindMnemonic.
struct MnemonicTable {
    std::array<MnemonicSlot, MnemonicSlots + 1> Slots;
    QHash<QString, int> Positions;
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

// Base codes the directives expand into.
constexpr Word BaseSUBI = 0x3600;
constexpr Word BaseADDI = 0x3500;
constexpr Word BaseLDW = 0x4000;
constexpr Word BaseSTW = 0x5000;
constexpr Word ExtendedMovToSp = 0x1200;    // MOV SP, Rs
constexpr Word ExtendedMovFromSp = 0x1400;  // MOV Rd, SP
constexpr Word ExtendedPush = 0x1600;
constexpr Word ExtendedPop = 0x1A00;
