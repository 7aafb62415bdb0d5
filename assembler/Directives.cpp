// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Listing.h"
#include "assembler/Pass2Line.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"

namespace q5 {

namespace {

// Pass 1 sized .ORG and .DEFS with the value it could read then. A value that changed
// since (a forward reference pass 1 could not read) would shift every later label, so
// the line is refused like an unreadable operand.
bool AgreesWithPass1(const Pass2Line& line, std::int32_t value)
{
    // Line numbers start at 1, the vector at 0. A line beyond the vector, or one for which pass 1
    // stored no value, does not agree, because an empty optional is unequal to every number.
    const std::size_t index = static_cast<std::size_t>(line.Asm.LineNumber - 1);
    const auto& operands = line.Asm.Pass1Operands;
    return index < operands.size() && operands[index] == value;
}

// Rounds an odd origin up to an even byte address: 5 becomes 5 + 1 = 6, while 6 stays. The counter
// moves first, so the listing line and the origin item both come after the new address is set.
void AssembleOrigin(Pass2Line& line, std::int32_t value)
{
    Assembler& assembler = line.Asm;
    assembler.LocationCounter = std::int64_t(value) + (value & 1);
    ListOriginLine(assembler, line.SourceLine);
    line.StoreCodeItem(assembler.LocationCounter, true);
}

// Places a comma-separated list in which each value may be followed by one "+" term. A sum is held
// in current until its separator has been read: for "5+2,9" the caller passes 5, the comma places
// 7 and the end of the statement places 9.
void AssembleWords(Pass2Line& line, std::int32_t firstValue)
{
    // Sums are kept in 64 bits; only the low 16 bits are placed.
    std::int64_t current = firstValue;
    bool placedAny = false;
    auto place = [&](std::int64_t value) {
        if (placedAny)
            line.StoreWord(value);
        else
            line.EmitWord(value, false);
        placedAny = true;
    };

    // The line is reported once, at its first bad token.
    ColumnSpan bad;
    const auto markBad = [&] {
        if (!bad.Known()) bad = line.Scan.FaultToken();
    };
    for (;;) {
        QString token = line.Scan.NextToken();
        if (token == u"+") {
            // A bad term counts 0 and the line goes on, so its later words still land
            // where pass 1 counted them.
            const ParsedValue term = line.ReadValue(line.Scan.NextToken());
            if (term.Valid)
                current += term.Value;
            else
                markBad();
            token = line.Scan.NextToken();
        }
        if (IsEndOfStatement(token)) {
            place(current);
            break;
        }
        if (token != u",") {
            markBad();
            break;
        }
        place(current);
        const ParsedValue next = line.ReadValue(line.Scan.NextToken());
        if (!next.Valid) {
            markBad();
            break;
        }
        current = next.Value;
    }
    if (!bad.Known()) return;
    line.Error(SyntaxError, bad);
    // A line that placed nothing still gets its listing line.
    if (!placedAny) ListErrorLine(line.Asm, line.SourceLine);
}

// Places the words 1, 2, 3 up to count, so a count of 3 gives 1, 2, 3. The comment check comes
// before the count test and so runs for a count of 0 too, which places nothing. If the check fails
// the full count is still placed, so later words keep their addresses.
void ReserveWords(Pass2Line& line, std::int32_t count)
{
    const bool failed = !line.CommentCheck();
    if (count <= 0) return;
    line.EmitWord(1, failed);
    for (std::int32_t i = 2; i <= count; ++i) line.StoreWord(i);
}

// Places one word per character between the quotes, holding its UTF-16 code unit: "AB" gives 65
// and 66.
void AssembleString(Pass2Line& line)
{
    const QString& scan = line.Scan.Line();
    const qsizetype opening = scan.indexOf(u'"', line.Scan.Position());
    // A quote that is the last character is refused before anything is placed. Without a quote
    // there is no text to mark, so the error points at the mnemonic.
    if (opening < 0 || opening == scan.size() - 1) {
        line.Error(InvalidString, opening < 0 ? line.MnemonicColumns : ColumnSpan{opening, scan.size()});
        return;
    }
    qsizetype i = opening + 1;
    for (; i < scan.size() && scan[i] != u'"'; ++i) {
        if (i == opening + 1)
            line.EmitWord(scan[i].unicode(), false);
        else
            line.StoreWord(scan[i].unicode());
    }
    // Reached without a closing quote, the end of the line is an error, though the characters up
    // to it have already been placed.
    if (i >= scan.size()) line.Error(InvalidString, {opening, scan.size()});
}

void AssembleStackRegister(Pass2Line& line)
{
    // A number above FieldMax means the token was no register. StackRegister then keeps its former
    // value, which later .PUSH and .POP lines go on using.
    const Word number = RegisterNumber(line.Scan.NextToken());
    if (number > FieldMax) {
        line.Error(RegisterExpected);
    } else {
        line.Asm.StackRegister = number;
        line.CommentCheck();
    }
    ListPlainLine(line.Asm, line.SourceLine);
}

// Reads the single register of .PUSH, .POP and the print directives, then the comment check.
bool ReadDirectiveRegister(Pass2Line& line, Word& number)
{
    number = RegisterNumber(line.Scan.NextToken());
    if (number > FieldMax) {
        line.Error(RegisterExpected);
        return false;
    }
    return line.CommentCheck();
}

void AssembleStackOperation(Pass2Line& line, bool push)
{
    Word x = 0;
    if (!ReadDirectiveRegister(line, x)) {
        line.EmitWord(0, true);
        return;
    }
    Assembler& assembler = line.Asm;
    // With extended operations one word does the whole job and StackRegister is not consulted.
    if (assembler.ExtendedOps) {
        line.EmitWord(WithFirst(push ? ExtendedPush : ExtendedPop, x), false);
        return;
    }
    // .PUSH is SUBI Rs, 2 and STW Rx, 0(Rs); .POP is LDW Rx, 0(Rs) and ADDI Rs, 2.
    const unsigned s = static_cast<unsigned>(assembler.StackRegister);
    constexpr unsigned wordSize = 2;
    // In adjust the stack register is the first field, in access the second. With StackRegister 6,
    // pushing register 3 gives SUBI 6, 2 and then STW 3, 0(6).
    const Word adjust = WithSecond(WithFirst(push ? BaseSUBI : BaseADDI, s), wordSize);
    const Word access = WithSecond(WithFirst(push ? BaseSTW : BaseLDW, x), s);
    // Push lowers the pointer before storing and pop loads before raising it, so the pointer rests
    // on the word pushed last. Swapping either pair would break that match.
    line.EmitWord(push ? adjust : access, false);
    // The source text goes with the first word; the second is emitted with an empty line.
    line.SourceLine.clear();
    line.EmitWord(push ? access : adjust, false);
}

void AssemblePrint(Pass2Line& line)
{
    // The slot's Base is already the finished word when there is no operand; otherwise the
    // register goes into its first field.
    const Word base = line.Slot().Base;
    if (line.Slot().Format == InstructionFormat::PrintNoOperand) {
        const bool failed = !line.CommentCheck();
        line.EmitWord(base, failed);
        return;
    }
    Word x = 0;
    const bool failed = !ReadDirectiveRegister(line, x);
    line.EmitWord(WithFirst(base, x), failed);
}

}  // namespace

// Picks the handler for one directive line in pass 2. Print directives are recognised by their
// format, the four that begin with a value share one read and one error path, and the rest go
// through the switch, where handlers read their own operands.
void AssembleDirective(Pass2Line& line)
{
    Assembler& assembler = line.Asm;
    const int m = line.Mnemonic;
    const InstructionFormat format = line.Slot().Format;
    if (format == InstructionFormat::Print || format == InstructionFormat::PrintNoOperand) {
        AssemblePrint(line);
        return;
    }
    if (m == DirectiveORG || m == DirectiveDEFW || m == DirectiveDEFS || m == DirectiveEQU) {
        const ParsedValue value = line.ReadValue(line.Scan.NextToken());
        // Only .ORG and .DEFS move later addresses by their value. A .DEFW entry takes one word
        // whatever it holds, so its value may differ from what pass 1 could read.
        const bool sized = m == DirectiveORG || m == DirectiveDEFS;
        if (!value.Valid || (sized && !AgreesWithPass1(line, value.Value))) {
            ListOperandErrorLine(assembler, line.SourceLine);
            line.Error(InvalidValue);
            return;
        }
        if (m == DirectiveORG) AssembleOrigin(line, value.Value);
        if (m == DirectiveDEFW) AssembleWords(line, value.Value);
        if (m == DirectiveDEFS) ReserveWords(line, value.Value);
        if (m == DirectiveEQU) ListValueLine(assembler, value.Value, line.SourceLine);
        return;
    }
    switch (m) {
    case DirectiveASCII:
    case DirectiveASSHO: AssembleString(line); return;
    case DirectiveSTACK: AssembleStackRegister(line); return;
    case DirectivePUSH:
    case DirectivePOP: AssembleStackOperation(line, m == DirectivePUSH); return;
    case DirectiveLOCAL:
        assembler.Blocks.InLocalBlock = true;
        // Counted on entry and not lowered at .ENDLOCAL, so a later block gets a new number.
        ++assembler.Blocks.LocalBlockCount;
        ListBlockLine(assembler, line.SourceLine);
        return;
    case DirectiveENDLOCAL:
        assembler.Blocks.InLocalBlock = false;
        ListBlockLine(assembler, line.SourceLine);
        return;
    case DirectiveEXTOP: assembler.ExtendedOps = true; return;
    default: return;
    }
}

}  // namespace q5
