// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/LineClassifier.h"

#include "assembler/Scanner.h"
#include "assembler/Values.h"
#include "isa/UpperCase.h"

namespace q5 {

namespace {

// A token sharing the scan line's units: every token is only looked at while its line's
// scanner lives, so the classifier copies none (the lookups take a QString).
QString Viewed(QStringView token) { return QString::fromRawData(token.data(), token.size()); }

bool IsSeparator(const QString& token) { return token == u"," || token == u"(" || token == u")" || token == u"+"; }

// The directives whose operand field the assembler never examines.
bool IgnoresOperands(int mnemonic)
{
    return mnemonic == DirectiveEND || mnemonic == DirectiveLOCAL || mnemonic == DirectiveENDLOCAL ||
        mnemonic == DirectiveEXTOP;
}

// Whether the first operand of the statement is a register.
bool FirstOperandIsRegister(const MnemonicSlot& slot, int mnemonic)
{
    switch (slot.Format) {
    case InstructionFormat::OneRegister:
    case InstructionFormat::TwoRegisters:
    case InstructionFormat::RegisterImmediate:
    case InstructionFormat::LoadStore:
    case InstructionFormat::Print: return true;
    default: return mnemonic == DirectiveSTACK || mnemonic == DirectivePUSH || mnemonic == DirectivePOP;
    }
}

class LineWalk {
public:
    LineWalk(std::int32_t lineNumber, const SymbolTable& symbols, const LocalBlockState& blocks,
             std::vector<SourceToken>& tokens)
        : m_line(lineNumber), m_symbols(symbols), m_blocks(blocks), m_tokens(tokens)
    {
    }

    void Add(ColumnSpan columns, TokenKind kind, int symbol = -1, int mnemonic = 0, std::int32_t value = 0)
    {
        m_tokens.push_back({m_line, columns, kind, symbol, mnemonic, value});
    }

    void CommentFrom(qsizetype start, qsizetype end) { Add({start, end}, TokenKind::Comment); }

    // A value operand, in the order ParseValue tries: the $ and 0X forms, which are never
    // a symbol, an integer literal, then a symbol visible from this line.
    void AddValue(const QString& token, ColumnSpan columns)
    {
        const bool hexForm = token.startsWith(u'$') || HasHexPrefix(token);
        const ParsedValue number = ParseValue(token, m_noSymbols, {});
        if (number.Valid) {
            Add(columns, TokenKind::Number, -1, 0, number.Value);
            return;
        }
        if (hexForm) {
            Add(columns, TokenKind::MalformedNumber);
            return;
        }
        const int symbol = m_symbols.Find(token, m_blocks);
        const char16_t first = token[0].unicode();
        if (symbol < 0 && ((first >= '0' && first <= '9') || first == '-' || first == '%' || first == '&')) {
            Add(columns, TokenKind::MalformedNumber);
            return;
        }
        // A register where a value belongs (`ADDU R2 R1`, a comma missing) is still a
        // register to the reader, unless a label of that name is what the assembler finds.
        if (symbol < 0 && RegisterNumber(token) != NoRegister) {
            Add(columns, TokenKind::Register);
            return;
        }
        Add(columns, token.startsWith(u'@') ? TokenKind::LocalLabelReference : TokenKind::LabelReference, symbol);
    }

private:
    std::int32_t m_line;
    const SymbolTable& m_symbols;
    const LocalBlockState& m_blocks;
    std::vector<SourceToken>& m_tokens;
    const SymbolTable m_noSymbols;
};

// The string of .ASCII/.ASSHO as pass 2 finds it: the first double quote after the
// directive up to the next one or the end of the line. What follows is not examined; a
// comment there is still shown as one.
void AddString(LineWalk& walk, LineScanner& scanner)
{
    const QString& line = scanner.Line();
    const qsizetype opening = line.indexOf(u'"', scanner.Position());
    if (opening < 0) return;
    const qsizetype closing = line.indexOf(u'"', opening + 1);
    const qsizetype end = closing < 0 ? line.size() : closing + 1;
    walk.Add({opening, end}, TokenKind::String);
    scanner.SetPosition(end);
    if (scanner.NextTokenView() == u";") walk.CommentFrom(scanner.LastToken().Start, line.size());
}

void AddOperands(LineWalk& walk, LineScanner& scanner, const MnemonicSlot& slot, int mnemonic)
{
    if (mnemonic == DirectiveASCII || mnemonic == DirectiveASSHO) {
        AddString(walk, scanner);
        return;
    }
    // The assembler reads nothing after an unknown mnemonic.
    const bool ignored = mnemonic == NoMnemonic || IgnoresOperands(mnemonic);
    QString previous;
    bool first = true;
    for (QString token = Viewed(scanner.NextTokenView()); !token.isEmpty(); token = Viewed(scanner.NextTokenView())) {
        const ColumnSpan columns = scanner.LastToken();
        if (token == u";") {
            walk.CommentFrom(columns.Start, scanner.Line().size());
            return;
        }
        if (ignored) continue;
        if (IsSeparator(token)) {
            previous = token;
            continue;
        }
        const bool registerSlot = (first && FirstOperandIsRegister(slot, mnemonic)) ||
            (previous == u"," && slot.Format == InstructionFormat::TwoRegisters) ||
            (previous == u"(" && slot.Format == InstructionFormat::LoadStore);
        if (registerSlot && RegisterNumber(token) != NoRegister)
            walk.Add(columns, TokenKind::Register);
        else if (!registerSlot)
            walk.AddValue(token, columns);
        previous = token;
        first = false;
    }
}

}  // namespace

ClassifiedLine ClassifyLine(const QString& sourceLine, std::int32_t lineNumber, int definedSymbol,
                            const MnemonicTable& mnemonics, const SymbolTable& symbols, const LocalBlockState& blocks,
                            std::vector<SourceToken>& tokens)
{
    ClassifiedLine result;
    if (sourceLine.isEmpty()) return result;
    LineWalk walk(lineNumber, symbols, blocks, tokens);
    if (sourceLine[0] == u';') {
        walk.CommentFrom(0, sourceLine.size());
        return result;
    }

    LineScanner scanner(UpperCaseUpToFirstQuote(sourceLine));
    QString token = Viewed(scanner.NextTokenView());
    if (scanner.AtColon()) {
        // A label pass 1 did not define here names one defined before (a duplicate), or
        // none; pass 1 looks it up in the wholly upper-cased line.
        int symbol = definedSymbol;
        if (symbol < 0) {
            QString name = token;
            UpperCaseCodeUnits(name, name.size());
            symbol = symbols.Find(name, blocks);
            result.LabelIsDuplicate = symbol >= 0;
        }
        walk.Add(scanner.LastToken(), token.startsWith(u'@') ? TokenKind::LocalLabel : TokenKind::Label, symbol);
        scanner.SkipColon();
        token = Viewed(scanner.NextTokenView());
    }
    if (token.isEmpty()) return result;
    if (token.startsWith(u';')) {
        walk.CommentFrom(scanner.LastToken().Start, sourceLine.size());
        return result;
    }

    const int mnemonic = FindMnemonic(mnemonics, token);
    const MnemonicSlot& slot = mnemonics.Slots[mnemonic];
    if (mnemonic != NoMnemonic)
        walk.Add(scanner.LastToken(), slot.Name.startsWith(u'.') ? TokenKind::Directive : TokenKind::Mnemonic, -1,
                 mnemonic);
    AddOperands(walk, scanner, slot, mnemonic);
    result.Mnemonic = mnemonic;
    return result;
}

}  // namespace q5
