// The instruction encoders. Each checks its operands in a fixed order; once a syntax
// step fails the later syntax steps are skipped, but a range check still runs on any
// value that was read, so one line can carry a syntax and a range error.
#include "assembler/Pass2Line.h"

#include "dialogs/OptionSet.h"

namespace {

constexpr std::int64_t BranchMin = -2048;
constexpr std::int64_t BranchMax = 2047;

bool IsGeneralRegister(Word number) { return number <= 15; }

Word BaseOf(const Pass2Line& line) { return line.Asm.Mnemonics.Slots[line.Mnemonic].Base; }

// Reads a register operand R0..R15 into `number`; error 10 otherwise (SP included).
bool ReadGeneralRegister(Pass2Line& line, Word& number)
{
    const QString token = line.Scan.NextToken();
    number = RegisterNumber(token);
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
    word |= d;
    return ReadComma(line);
}

}  // namespace

void EncodeOneRegister(Pass2Line& line)
{
    Word word = BaseOf(line);
    Word d = 0;
    bool failed = !ReadGeneralRegister(line, d);
    if (!failed) {
        word |= d;
        failed = !line.CommentCheck();
    }
    line.EmitWord(word, failed);
}

void EncodeTwoRegisters(Pass2Line& line)
{
    Word word = BaseOf(line);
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
        word |= d;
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
            word |= s << 4;
        } else if (s == StackPointerOperand && spAllowed && !spFirst) {
            spSecond = true;
        } else {
            line.Error(RegisterExpected);
            failed = true;
        }
    }
    if (!failed) failed = !line.CommentCheck();
    if (spFirst) word = ExtendedMovToSp + s;
    if (spSecond) word = ExtendedMovFromSp + d;
    line.EmitWord(word, failed);
}

void EncodeRegisterImmediate(Pass2Line& line)
{
    Word word = BaseOf(line);
    bool failed = !ReadDestinationAndComma(line, word);
    ParsedValue value;
    if (!failed) {
        value = line.ReadValue(line.Scan.NextToken());
        if (!value.Valid) {
            line.Error(InvalidValue);
            failed = true;
        }
    }
    if (!failed) failed = !line.CommentCheck();
    if (value.Valid) {
        if (value.Value < 0 || value.Value > 15) {
            line.Error(InvalidValue);
            failed = true;
        } else {
            word |= value.Value << 4;
        }
    }
    line.EmitWord(word, failed);
}

void EncodeLoadStore(Pass2Line& line)
{
    Word word = BaseOf(line);
    bool failed = !ReadDestinationAndComma(line, word);

    bool offsetKnown = false;
    std::int32_t offset = 0;
    if (!failed) {
        const QString token = line.Scan.NextToken();
        if (token == u"(") {
            offsetKnown = true;
        } else {
            const ParsedValue value = line.ReadValue(token);
            if (!value.Valid) {
                line.Error(InvalidValue);
                failed = true;
            } else {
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
        if (!failed) word |= s << 4;
    }
    if (!failed && line.Scan.NextToken() != u")") {
        line.Error(CloseParenExpected);
        failed = true;
    }
    if (!failed) failed = !line.CommentCheck();

    if (offsetKnown) {
        const bool byteOffset = line.Options.ByteOffset;
        const std::int32_t limit = byteOffset ? 31 : 15;
        if (offset < 0 || offset > limit) {
            line.Error(InvalidValue);
            failed = true;
        } else {
            // A byte offset is halved; an odd one loses its lowest bit.
            word += (byteOffset ? offset / 2 : offset) << 8;
        }
    }
    line.EmitWord(word, failed);
}

void EncodeBranch(Pass2Line& line)
{
    Word word = BaseOf(line);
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
        if (line.Mnemonic == MnemonicTRAP) {
            if (!line.Options.Trap_opt) {
                line.Error(MnemonicExpected);
                failed = true;
            } else if (target.Value < 0 || target.Value > 15) {
                line.Error(InvalidValue);
                failed = true;
            } else {
                word |= target.Value;
            }
        } else {
            const std::int64_t difference = std::int64_t(target.Value) - (line.Asm.LocationCounter + 2);
            if (difference < BranchMin || difference > BranchMax) {
                line.Error(InvalidOffset);
                failed = true;
            } else {
                word |= static_cast<Word>(difference & 0x0FFF);
            }
        }
    }
    if (!failed) failed = !line.CommentCheck();
    line.EmitWord(word, failed);
}

void EncodeNoOperand(Pass2Line& line)
{
    const bool failed = !line.CommentCheck();
    line.EmitWord(BaseOf(line), failed);
}
