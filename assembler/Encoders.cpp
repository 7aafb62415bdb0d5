// SPDX-License-Identifier: GPL-3.0-or-later
// The instruction encoders. Each checks its operands in a fixed order; once a syntax
// step fails the later syntax steps are skipped, but a range check still runs on any
// value that was read, so one line can carry a syntax and a range error.
#include "assembler/Pass2Line.h"

#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"
#include "options/OptionSet.h"

namespace q5 {

namespace {

// Turns the operands of one source line into an instruction word for pass 2. Each encoder starts
// from the slot's base word, fills in the fields its format has while it reads tokens from left to
// right, and ends in EmitWord, after an error too. The flag `failed` links the steps: once it is
// set no further token is read, and EmitWord receives it along with the word. The helpers here
// record their own error before they return false, so a caller passes the failure on and must not
// report it again.
bool IsGeneralRegister(Word number) { return number <= FieldMax; }

// An immediate, a trap number or a word offset fills a 4-bit field.
bool FitsField(std::int64_t value) { return value >= 0 && value <= FieldMax; }

// Reads a register operand R0..R15 into `number`; error 10 otherwise (SP included).
bool ReadGeneralRegister(Pass2Line& line, Word& number)
{
    const QString token = line.Scan.NextToken();
    number = RegisterNumber(token);
    // RegisterNumber also knows SP, but gives it a number outside R0..R15, so the range test turns
    // it away here.
    if (!token.isEmpty() && IsGeneralRegister(number)) return true;
    line.Error(RegisterExpected);
    return false;
}

bool ReadComma(Pass2Line& line)
{
    if (line.Scan.NextToken() == u",") return true;
    line.Error(CommaExpected);
    return false;
}

// The "Rd ," that opens the register-immediate and load/store forms.
bool ReadDestinationAndComma(Pass2Line& line, Word& word)
{
    Word d = 0;
    if (!ReadGeneralRegister(line, d)) return false;
    // The register enters the word before the comma is checked, so a line with a missing comma
    // still emits its Rd.
    word = WithFirst(word, d);
    return ReadComma(line);
}

}  // namespace

void EncodeOneRegister(Pass2Line& line)
{
    Word word = line.Slot().Base;
    Word d = 0;
    bool failed = !ReadGeneralRegister(line, d);
    if (!failed) {
        word = WithFirst(word, d);
        failed = !line.CommentCheck();
    }
    line.EmitWord(word, failed);
}

// Reads both operands first and only notes SP in a flag; the SP forms replace the word at the end.
// At most one operand can be SP: in MOV SP,SP the second one gets RegisterExpected even with the
// extended operations on.
void EncodeTwoRegisters(Pass2Line& line)
{
    Word word = line.Slot().Base;
    // SP takes part only in the extended MOV forms.
    const bool spAllowed = line.Asm.ExtendedOps && line.Mnemonic == MnemonicMOV;
    bool spFirst = false;
    bool spSecond = false;
    Word d = 0;
    Word s = 0;

    const QString first = line.Scan.NextToken();
    d = RegisterNumber(first);
    bool failed = false;
    if (!first.isEmpty() && IsGeneralRegister(d)) {
        word = WithFirst(word, d);
    } else if (d == StackPointerOperand && spAllowed) {
        spFirst = true;
    } else {
        line.Error(RegisterExpected);
        failed = true;
    }
    if (!failed) failed = !ReadComma(line);
    if (!failed) {
        s = RegisterNumber(line.Scan.NextToken());
        if (IsGeneralRegister(s)) {
            word = WithSecond(word, s);
        } else if (s == StackPointerOperand && spAllowed && !spFirst) {
            spSecond = true;
        } else {
            line.Error(RegisterExpected);
            failed = true;
        }
    }
    if (!failed) failed = !line.CommentCheck();
    // A MOV with SP is an opcode of its own, so the base word is dropped, not filled. Its one
    // general register goes into the first field on either side: MOV SP,R3 puts s = 3 there, and
    // MOV R3,SP puts d = 3 there.
    if (spFirst) word = WithFirst(ExtendedMovToSp, s);
    if (spSecond) word = WithFirst(ExtendedMovFromSp, d);
    line.EmitWord(word, failed);
}

void EncodeRegisterImmediate(Pass2Line& line)
{
    Word word = line.Slot().Base;
    bool failed = !ReadDestinationAndComma(line, word);
    ParsedValue value;
    ColumnSpan valueColumns;
    if (!failed) {
        value = line.ReadValue(line.Scan.NextToken());
        // Kept now because the range check comes after CommentCheck, when the scanner may stand at
        // a later token; the error must still mark the value.
        valueColumns = line.Scan.FaultToken();
        if (!value.Valid) {
            line.Error(InvalidValue);
            failed = true;
        }
    }
    if (!failed) failed = !line.CommentCheck();
    // Tests value.Valid and not `failed`, so the range is checked even when the comment check
    // failed. 15 is the largest value that fits; 16 and -1 are refused.
    if (value.Valid) {
        if (!FitsField(value.Value)) {
            line.Error(InvalidValue, valueColumns);
            failed = true;
        } else {
            word = WithSecond(word, value.Value);
        }
    }
    line.EmitWord(word, failed);
}

void EncodeLoadStore(Pass2Line& line)
{
    Word word = line.Slot().Base;
    bool failed = !ReadDestinationAndComma(line, word);

    bool offsetKnown = false;
    std::int32_t offset = 0;
    ColumnSpan offsetColumns;
    if (!failed) {
        const QString token = line.Scan.NextToken();
        offsetColumns = line.Scan.FaultToken();
        if (token == u"(") {
            // A parenthesis straight after the comma means offset 0, so (R2) encodes like 0(R2).
            offsetKnown = true;
        } else {
            const ParsedValue value = line.ReadValue(token);
            if (!value.Valid) {
                line.Error(InvalidValue);
                failed = true;
            } else {
                // Set before the parenthesis is looked for, so an offset out of range is reported
                // even if the parenthesis is missing.
                offsetKnown = true;
                offset = value.Value;
                if (line.Scan.NextToken() != u"(") {
                    line.Error(OpenParenExpected);
                    failed = true;
                }
            }
        }
    }
    Word s = 0;
    if (!failed) {
        failed = !ReadGeneralRegister(line, s);
        if (!failed) word = WithSecond(word, s);
    }
    if (!failed && line.Scan.NextToken() != u")") {
        line.Error(CloseParenExpected);
        failed = true;
    }
    if (!failed) failed = !line.CommentCheck();

    if (offsetKnown) {
        const bool byteOffset = line.Options.ByteOffset;
        // A byte offset is halved; an odd one loses its lowest bit.
        const std::int32_t words = byteOffset ? offset / 2 : offset;
        // The sign is tested on the offset itself because division rounds toward zero: -1 / 2 is 0
        // and would pass as a valid field. With byte offsets 30 and 31 both give 15 and fit, while
        // 32 gives 16 and is refused.
        if (offset < 0 || !FitsField(words)) {
            line.Error(InvalidValue, offsetColumns);
            failed = true;
        } else {
            word = WithSub(word, words);
        }
    }
    line.EmitWord(word, failed);
}

// Serves both branches and traps, since each takes a single value; the slot's format decides how
// that value is checked and which field it fills.
void EncodeBranch(Pass2Line& line)
{
    Word word = line.Slot().Base;
    const QString token = line.Scan.NextToken();
    bool failed = false;
    ParsedValue target;
    if (token.isEmpty()) {
        line.Error(SyntaxError);
        failed = true;
    } else {
        target = line.ReadValue(token);
        if (!target.Valid) {
            line.Error(InvalidValue);
            failed = true;
        }
    }
    if (target.Valid) {
        if (line.Slot().Format == InstructionFormat::Trap) {
            if (!line.Options.Trap_opt) {
                // With traps switched off the mnemonic counts as unknown, so the error marks the
                // mnemonic and the operand's range is not checked.
                line.Error(MnemonicExpected, line.MnemonicColumns);
                failed = true;
            } else if (!FitsField(target.Value)) {
                line.Error(InvalidValue);
                failed = true;
            } else {
                word = WithFirst(word, target.Value);
            }
        } else {
            // The offset counts from the location counter plus 2: with the counter at 0x0100,
            // target 0x0102 gives 0 and target 0x0100 gives -2. The 64-bit subtraction cannot
            // overflow for any 32-bit target.
            const std::int64_t difference = std::int64_t(target.Value) - (line.Asm.LocationCounter + 2);
            if (difference < Offset12Min || difference > Offset12Max) {
                line.Error(InvalidOffset);
                failed = true;
            } else {
                word = WithOffset12(word, difference);
            }
        }
    }
    // Unlike in EncodeRegisterImmediate, the range check has already run, so a target out of range
    // also skips the comment check.
    if (!failed) failed = !line.CommentCheck();
    line.EmitWord(word, failed);
}

void EncodeNoOperand(Pass2Line& line)
{
    const bool failed = !line.CommentCheck();
    line.EmitWord(line.Slot().Base, failed);
}

}  // namespace q5
