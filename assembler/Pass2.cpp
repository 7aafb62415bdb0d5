// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Pass2.h"

#include "assembler/Listing.h"
#include "assembler/Pass2Line.h"

namespace q5 {

// Turns each source line into code items and listing lines in one walk, working from a location
// counter that restarts at 0. Pass2 builds a fresh Pass2Line per line, and AssembleLine skips a
// label, looks up the mnemonic and hands the line to the encoder for its format. The encoders come
// back through EmitWord and StoreWord, which keep the code list and the location counter of the
// shared Assembler in step. The walk stops at the .END directive or after the last line.
void Pass2Line::Error(std::int32_t code) { Error(code, Scan.FaultToken()); }

void Pass2Line::Error(std::int32_t code, ColumnSpan columns) { Asm.Errors.Add(Asm.LineNumber, code, columns); }

void Pass2Line::EmitWord(std::int64_t word, bool error)
{
    // A failed word is only listed: nothing is stored and the location counter stays put.
    if (error) {  // the encoder recorded the error when it failed
        ListErrorLine(Asm, SourceLine);
        return;
    }
    // Listing comes before the advance, so the line shows the address of its own word.
    ListCodeLine(Asm, Asm.LocationCounter, word, SourceLine);
    Asm.LocationCounter += 2;
    StoreCodeItem(word, false);
}

void Pass2Line::StoreWord(std::int64_t word)
{
    StoreCodeItem(word, false);
    Asm.LocationCounter += 2;
}

void Pass2Line::StoreCodeItem(std::int64_t value, bool isOrigin)
{
    Asm.Code.push_back({static_cast<Word>(value), isOrigin, static_cast<Word>(Asm.LineNumber)});
}

ParsedValue Pass2Line::ReadValue(const QString& token) const { return ParseValue(token, Asm.Symbols, Asm.Blocks); }

bool Pass2Line::CommentCheck()
{
    // This consumes a token, so call it only after the last operand has been read.
    if (IsEndOfStatement(Scan.NextToken())) return true;
    Error(SyntaxError);
    return false;
}

namespace {

void AssembleLine(Pass2Line& line, bool& ended)
{
    Assembler& assembler = line.Asm;
    // Only a semicolon in the very first column counts here; an indented one comes back as a token
    // and is listed with an address.
    if (line.SourceLine.isEmpty() || line.SourceLine[0] == u';') {
        ListPlainLine(assembler, line.SourceLine);
        return;
    }
    QString token = line.Scan.NextToken();
    // For "LOOP: ADD" the first token is LOOP and the scanner stands on the colon; stepping over
    // it makes ADD the token to look up.
    if (line.Scan.AtColon()) {
        line.Scan.SkipColon();
        token = line.Scan.NextToken();
    }
    if (token.isEmpty()) {
        ListAddressLine(assembler, line.SourceLine);
        return;
    }
    line.Mnemonic = FindMnemonic(assembler.Mnemonics, token);
    line.MnemonicColumns = line.Scan.LastToken();
    switch (line.Slot().Format) {
    case InstructionFormat::None:  // position 0: no mnemonic
        if (token.startsWith(u';')) {
            ListAddressLine(assembler, line.SourceLine);
        } else {
            line.Error(MnemonicExpected);
            ListMnemonicErrorLine(assembler, line.SourceLine);
        }
        return;
    case InstructionFormat::OneRegister: EncodeOneRegister(line); return;
    case InstructionFormat::TwoRegisters: EncodeTwoRegisters(line); return;
    case InstructionFormat::RegisterImmediate: EncodeRegisterImmediate(line); return;
    case InstructionFormat::LoadStore: EncodeLoadStore(line); return;
    case InstructionFormat::Branch:
    case InstructionFormat::Trap: EncodeBranch(line); return;
    case InstructionFormat::NoOperand: EncodeNoOperand(line); return;
    case InstructionFormat::Print:
    case InstructionFormat::PrintNoOperand:
    case InstructionFormat::Directive:
        if (line.Mnemonic == DirectiveEND) {
            ListPlainLine(assembler, line.SourceLine);
            // The flag makes Pass2 leave its loop, so lines after this one are neither assembled
            // nor listed.
            ended = true;
        } else {
            AssembleDirective(line);
        }
        return;
    }
}

}  // namespace

void Pass2(Assembler& assembler, const QStringList& lines, const OptionSet& options)
{
    assembler.Blocks = {};
    assembler.LocationCounter = 0;
    Pass2Line first{assembler, options, QString(), LineScanner(QString())};
    // The code list opens with an origin item for address 0, ahead of any word.
    first.StoreCodeItem(0, true);

    bool ended = false;
    for (const QString& sourceLine : lines) {
        ++assembler.LineNumber;
        // The listing gets the line as written, while the scanner gets the upper-case copy.
        Pass2Line line{assembler, options, sourceLine, LineScanner(UpperCaseUpToFirstQuote(sourceLine))};
        AssembleLine(line, ended);
        if (ended) break;
    }
}

}  // namespace q5
