// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/InstructionWord.h"

namespace q5 {

// The base code of every instruction: its group and sub fields, the operand fields 0.
// The mnemonic table, the directives' expansions and the decoder's case labels all take
// them from here.

// Group 2: register and register (NOT and the one-bit shifts use only d).
constexpr Word BaseMOV = 0x2000;
constexpr Word BaseADDU = 0x2100;
constexpr Word BaseADDC = 0x2200;
constexpr Word BaseSUBU = 0x2300;
constexpr Word BaseAND = 0x2400;
constexpr Word BaseOR = 0x2500;
constexpr Word BaseXOR = 0x2600;
constexpr Word BaseNOT = 0x2700;
constexpr Word BaseLSL = 0x2800;
constexpr Word BaseLSR = 0x2900;
constexpr Word BaseASR = 0x2A00;
constexpr Word BaseSUBC = 0x2B00;
constexpr Word BaseLSLC = 0x2C00;
constexpr Word BaseLSRC = 0x2D00;
constexpr Word BaseASRC = 0x2E00;

// Group 3: compares, register and immediate, rotates through the carry.
constexpr Word BaseCMPE = 0x3000;
constexpr Word BaseCMPNE = 0x3100;
constexpr Word BaseCMPGT = 0x3200;
constexpr Word BaseCMPLT = 0x3300;
constexpr Word BaseMOVI = 0x3400;
constexpr Word BaseADDI = 0x3500;
constexpr Word BaseSUBI = 0x3600;
constexpr Word BaseANDI = 0x3700;
constexpr Word BaseLSLI = 0x3800;
constexpr Word BaseLSRI = 0x3900;
constexpr Word BaseBSETI = 0x3A00;
constexpr Word BaseBCLRI = 0x3B00;
constexpr Word BaseCMPEI = 0x3C00;
constexpr Word BaseRLC = 0x3E00;
constexpr Word BaseRRC = 0x3F00;

// The two sub codes of groups 2 and 3 that no instruction has.
constexpr Word UnusedRegisterOpcode = 0x2F00;
constexpr Word UnusedImmediateOpcode = 0x3D00;

// Groups 4 to 15: one instruction each; sub belongs to the operands.
constexpr Word BaseLDW = 0x4000;
constexpr Word BaseSTW = 0x5000;
constexpr Word BaseEEPC = 0x6000;
constexpr Word BaseBSRI = 0x7000;
constexpr Word BaseBR = 0x8000;
constexpr Word BaseJSR = 0x9000;
constexpr Word BaseBT = 0xA000;
constexpr Word BaseBF = 0xB000;
constexpr Word BaseJMP = 0xC000;
constexpr Word BaseTRAP = 0xD000;
constexpr Word BaseRFI = 0xE000;
constexpr Word BaseHALT = 0xF000;

// Group 0: the print directives, sub 8 with the operation in the second field.
constexpr Word BasePRDEZ = 0x0800;
constexpr Word BasePRHEX = 0x0810;
constexpr Word BasePRSTR = 0x0820;
constexpr Word BasePRNEWLINE = 0x0830;

// Group 1: the extended forms, only after .EXTOP; the register in the first field.
constexpr Word ExtendedMovToSp = 0x1200;    // MOV SP, Rs
constexpr Word ExtendedMovFromSp = 0x1400;  // MOV Rd, SP
constexpr Word ExtendedPush = 0x1600;
constexpr Word ExtendedPop = 0x1A00;

}  // namespace q5
