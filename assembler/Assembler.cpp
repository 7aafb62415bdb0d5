// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Assembler.h"

namespace q5 {

// Sets up the mnemonic table and clears assembler state to two depths: ResetAssembler prepares a
// new assembly, while ForgetAssembly drops only code, symbols and errors and leaves
// LocationCounter and ExtendedOps as they were.
Assembler::Assembler() { InitMnemonicTable(Mnemonics); }

void ResetAssembler(Assembler& assembler)
{
    assembler.ExtendedOps = false;
    assembler.LineNumber = 0;
    assembler.LocationCounter = 0;
    assembler.StackRegister = 0;
    assembler.Errors.Clear();
    assembler.Code.clear();
    assembler.Symbols.Clear();
    assembler.Pass1Operands.clear();
    assembler.ListingOpen = false;
    assembler.Listing.clear();
}

void ForgetAssembly(Assembler& assembler)
{
    assembler.Code.clear();
    assembler.Symbols.Clear();
    assembler.Errors.Clear();
}

}  // namespace q5
