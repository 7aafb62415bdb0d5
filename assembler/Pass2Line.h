// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/Assembler.h"
#include "assembler/Scanner.h"
#include "assembler/Values.h"

namespace q5 {

struct OptionSet;

// The line pass 2 is assembling, with the operations every encoder and directive shares.
struct Pass2Line {
    Assembler& Asm;
    const OptionSet& Options;
    QString SourceLine;  // echoed into the listing; emptied after a first code line of two
    LineScanner Scan;
    int Mnemonic = NoMnemonic;
    ColumnSpan MnemonicColumns = {};  // where the mnemonic token lies

    // Records an error of this line, at the token just read (Scan.FaultToken) or at the
    // columns given.
    void Error(std::int32_t code);
    void Error(std::int32_t code, ColumnSpan columns);

    // The common end of every encoder: lists and stores the word, or lists an error line.
    void EmitWord(std::int64_t word, bool error);

    // A further word of the line: stored without a listing line.
    void StoreWord(std::int64_t word);

    // Appends a code item for the current line.
    void StoreCodeItem(std::int64_t value, bool isOrigin);

    ParsedValue ReadValue(const QString& token) const;

    // The base code and format of the line's mnemonic.
    const MnemonicSlot& Slot() const { return Asm.Mnemonics.Slots[Mnemonic]; }

    // The next token must end the statement (nothing or a comment); else error 1.
    bool CommentCheck();
};

// One encoder per instruction format. Each reads its operands and ends with EmitWord.
void EncodeOneRegister(Pass2Line& line);
void EncodeTwoRegisters(Pass2Line& line);
void EncodeRegisterImmediate(Pass2Line& line);
void EncodeLoadStore(Pass2Line& line);
void EncodeBranch(Pass2Line& line);
void EncodeNoOperand(Pass2Line& line);

// Every directive but .END.
void AssembleDirective(Pass2Line& line);

}  // namespace q5
