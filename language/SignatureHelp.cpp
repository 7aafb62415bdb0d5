// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/SignatureHelp.h"

#include "assembler/Scanner.h"
#include "language/MnemonicHelp.h"

namespace q5 {

namespace {

// Finds the instruction or directive whose operands are being typed and which of them the cursor
// is in. SignatureAt scans only the text left of the cursor, skips a label, and gets the operand
// form from HelpFor. It then locates the names from OperandsOf inside that form and counts the
// separators typed so far to choose the active operand.
struct OperandRange {
    const char* Name;
    const char* Range;
};

// The operands of each format as MnemonicHelp writes them, with what each may be.
std::vector<OperandRange> OperandsOf(InstructionFormat format)
{
    const OperandRange rd{"Rd", "R0 bis R15"};
    const OperandRange rs{"Rs", "R0 bis R15"};
    switch (format) {
    case InstructionFormat::OneRegister: return {rd};
    case InstructionFormat::TwoRegisters: return {rd, rs};
    case InstructionFormat::RegisterImmediate: return {rd, {"imm", "0 bis 15"}};
    // Offset stands before Rs because the form is written "Rd, Offset(Rs)" and SignatureAt
    // searches it only forwards.
    case InstructionFormat::LoadStore: return {rd, {"Offset", "0 bis 31 Bytes (Byte-Offset) oder 0 bis 15 Worte"}, rs};
    case InstructionFormat::Branch: return {{"Ziel", "-2048 bis 2047 Bytes hinter dem Befehl"}};
    case InstructionFormat::Trap: return {{"n", "0 bis 15"}};
    case InstructionFormat::Print: return {{"Rx", "R0 bis R15"}};
    default: return {};
    }
}

}  // namespace

std::optional<Signature> SignatureAt(const QString& lineText, qsizetype column)
{
    column = std::clamp<qsizetype>(column, 0, lineText.size());
    LineScanner scanner(UpperCaseUpToFirstQuote(lineText.left(column)));
    QString token = scanner.NextToken();
    // A colon means the first token was a label, so the statement is the next one.
    if (scanner.AtColon()) {
        scanner.SkipColon();
        token = scanner.NextToken();
    }
    // The cursor must be past the statement, in its operand field.
    if (token.isEmpty() || token.startsWith(u';') || scanner.Position() >= column) return std::nullopt;
    const MnemonicTable& mnemonics = FilledMnemonicTable();
    const int position = FindMnemonic(mnemonics, token);
    if (position == NoMnemonic) return std::nullopt;
    const MnemonicHelp help = HelpFor(mnemonics, position);
    // Statements without operands, such as .END, show nothing.
    if (help.OperandForm.isEmpty()) return std::nullopt;

    Signature signature;
    signature.Label = mnemonics.Slots[position].Name + u' ' + help.OperandForm;
    signature.Explanation = help.Explanation;
    // One more than the name, for the blank behind it. In "LDW Rd, Offset(Rs)" the form starts at
    // 4, and the spans are 4 to 6, 8 to 14 and 15 to 17.
    const qsizetype formStart = mnemonics.Slots[position].Name.size() + 1;
    qsizetype searchFrom = formStart;
    for (const OperandRange& operand : OperandsOf(mnemonics.Slots[position].Format)) {
        const qsizetype at = signature.Label.indexOf(QLatin1String(operand.Name), searchFrom);
        if (at < 0) break;
        signature.Operands.push_back({{at, at + qsizetype(qstrlen(operand.Name))}, QString::fromUtf8(operand.Range)});
        searchFrom = at + qstrlen(operand.Name);
    }
    if (signature.Operands.empty())  // a directive: its operand form as one
        signature.Operands.push_back({{formStart, signature.Label.size()}, {}});

    int separators = 0;
    for (token = scanner.NextToken(); !token.isEmpty(); token = scanner.NextToken()) {
        // The cursor is inside a comment, where no operand is being typed.
        if (token == u";") return std::nullopt;
        // The parenthesis counts because it leads from Offset to Rs: after LDW R1, 4( there are
        // two separators, so operand 2, Rs, is active.
        if (token == u"," || token == u"(") ++separators;
    }
    // Extra separators stay on the last operand; a directive with its single entry stays at 0
    // however many commas follow.
    signature.Active = std::min(separators, int(signature.Operands.size()) - 1);
    return signature;
}

}  // namespace q5
