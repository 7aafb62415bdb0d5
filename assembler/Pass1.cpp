// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Pass1.h"

#include "assembler/Assembler.h"
#include "assembler/Scanner.h"
#include "assembler/Values.h"

namespace q5 {

namespace {

constexpr std::int64_t AddressSpaceEnd = 0x10000;

struct Pass1State {
    Assembler& Asm;
    std::int32_t LineCounter = 0;
    bool Abort = false;
    bool ExtendedOps = false;                  // pass 1's own view of .EXTOP, for the .PUSH/.POP sizes
    int CurrentLabel = SymbolTable::NotFound;  // the latest label defined; .EQU assigns to it
    std::int64_t PlacedWords = 0;              // words pass 2 will place, against MaxPlacedWords
    const LineScanner* Scanner = nullptr;      // the line being sized
    ColumnSpan MnemonicColumns = {};           // its mnemonic, at fault when it lies too high

    // At the token just read, or at the columns given.
    void Error(std::int32_t code) { Error(code, Scanner->FaultToken()); }
    void Error(std::int32_t code, ColumnSpan columns)
    {
        Asm.Errors.Add(LineCounter, code, columns);
        Abort = true;
    }

    // Reported once, on the line that crosses the bound: pass 2 then never runs.
    void CountWords(std::int64_t words)
    {
        const bool withinBefore = PlacedWords <= MaxPlacedWords;
        PlacedWords += words;
        if (withinBefore && PlacedWords > MaxPlacedWords) Error(ProgramTooLarge, MnemonicColumns);
    }

    // A line that places `bytes` bytes from the counter on: every word must lie in
    // 0x0000..0xFFFE, or it would wrap onto the program when loaded.
    void Place(std::int64_t bytes)
    {
        if (bytes <= 0) return;
        const std::int64_t start = Asm.LocationCounter;
        if (start < 0 || start + bytes > AddressSpaceEnd)
            Error(AddressTooLarge, MnemonicColumns);
        else
            CountWords(bytes / 2);
        Asm.LocationCounter += bytes;
    }

    ParsedValue ReadValue(LineScanner& scanner) { return ParseValue(scanner.NextToken(), Asm.Symbols, Asm.Blocks); }
};

// The string after .ASCII/.ASSHO as pass 1 sizes it. An unclosed string still counts the
// characters up to the end of the line, so the counter moves as far as pass 2 would place
// words; a line that ends right after the blanks counts 0 here and is reported by pass 2.
struct StringCount {
    std::int64_t Characters = 0;
    bool WellFormed = true;
    ColumnSpan Columns = {};  // of a malformed string: from where it should start to the line's end
};

StringCount CountStringCharacters(const QString& line, qsizetype position)
{
    while (position < line.size() && (line[position] == u' ' || line[position] == u'\t')) ++position;
    if (position >= line.size() - 1) return {};
    const ColumnSpan rest{position, line.size()};
    if (line[position] != u'"') return {0, false, rest};
    const qsizetype closing = line.indexOf(u'"', position + 1);
    if (closing < 0) return {line.size() - position - 1, false, rest};
    return {closing - position - 1, true};
}

void DefineLabel(Pass1State& pass, const QString& name)
{
    Assembler& assembler = pass.Asm;
    Symbol symbol;
    symbol.Name = name;
    symbol.Value = static_cast<std::int32_t>(assembler.LocationCounter);
    symbol.Line = pass.LineCounter;
    symbol.IsLabel = true;
    const bool local = name.startsWith(u'@') && assembler.Blocks.InLocalBlock;
    symbol.Scope = local ? assembler.Blocks.LocalBlockCount : 0;
    pass.CurrentLabel = assembler.Symbols.Add(std::move(symbol));
}

void SizeLine(Pass1State& pass, int mnemonic, LineScanner& scanner)
{
    Assembler& assembler = pass.Asm;
    switch (mnemonic) {
    case DirectiveORG: {
        const ParsedValue value = pass.ReadValue(scanner);
        if (!value.Valid) return;  // pass 2 reports it
        assembler.Pass1Operands[pass.LineCounter - 1] = value.Value;
        assembler.LocationCounter = std::int64_t(value.Value) + (value.Value & 1);
        return;
    }
    case DirectiveLOCAL:
        assembler.Blocks.InLocalBlock = true;
        ++assembler.Blocks.LocalBlockCount;
        return;
    case DirectiveENDLOCAL: assembler.Blocks.InLocalBlock = false; return;
    case DirectiveDEFW: {
        std::int64_t bytes = 2;
        for (QString token = scanner.NextToken(); !IsEndOfStatement(token); token = scanner.NextToken())
            if (token == u",") bytes += 2;
        pass.Place(bytes);
        return;
    }
    case DirectiveDEFS: {
        const ParsedValue count = pass.ReadValue(scanner);
        if (!count.Valid) return;
        assembler.Pass1Operands[pass.LineCounter - 1] = count.Value;
        if (count.Value < 0) return;
        const std::int64_t start = assembler.LocationCounter;
        assembler.LocationCounter += 2 * std::int64_t(count.Value);
        // A block that ends exactly at 0x10000 is refused too.
        if (assembler.LocationCounter > 0xFFFF || (count.Value > 0 && start < 0))
            pass.Error(AddressTooLarge);
        else
            pass.CountWords(count.Value);
        return;
    }
    case DirectiveASCII:
    case DirectiveASSHO: {
        const StringCount string = CountStringCharacters(scanner.Line(), scanner.Position());
        if (!string.WellFormed) pass.Error(InvalidString, string.Columns);
        pass.Place(2 * string.Characters);
        return;
    }
    case DirectiveEQU: {
        const ParsedValue value = pass.ReadValue(scanner);
        if (!value.Valid || pass.CurrentLabel == SymbolTable::NotFound) {
            pass.Error(UnresolvedEqu);
            return;
        }
        Symbol& label = assembler.Symbols[pass.CurrentLabel];
        label.Value = value.Value;
        label.IsLabel = false;
        return;
    }
    case DirectivePUSH:
    case DirectivePOP: pass.Place(pass.ExtendedOps ? 2 : 4); return;
    case DirectiveSTACK:
    case DirectiveEND: return;
    case DirectiveEXTOP: pass.ExtendedOps = true; return;
    default:  // instructions, print directives and unknown mnemonics alike
        pass.Place(2);
        return;
    }
}

}  // namespace

bool Pass1(Assembler& assembler, const QStringList& lines)
{
    assembler.Blocks = {};
    assembler.LocationCounter = 0;
    assembler.Pass1Operands.assign(lines.size(), std::nullopt);
    Pass1State pass{assembler};

    bool ended = false;
    while (pass.LineCounter < lines.size() && !ended) {
        ++pass.LineCounter;
        const QString& sourceLine = lines[pass.LineCounter - 1];
        if (sourceLine.isEmpty() || sourceLine[0] == u';') continue;

        LineScanner scanner(UpperCaseWholeLine(sourceLine));
        pass.Scanner = &scanner;
        QString mnemonic = scanner.NextToken();
        if (scanner.AtColon()) {
            scanner.SkipColon();
            const int existing = assembler.Symbols.Find(mnemonic, assembler.Blocks);
            if (existing != SymbolTable::NotFound) {
                // The label token then stands for the mnemonic; the rest is not looked at.
                pass.Error(DuplicateLabel);
                pass.CurrentLabel = existing;
            } else {
                DefineLabel(pass, mnemonic);
                mnemonic = scanner.NextToken();
            }
        }
        if (mnemonic.isEmpty() || mnemonic.startsWith(u';')) continue;

        pass.MnemonicColumns = scanner.LastToken();
        const int index = FindMnemonic(assembler.Mnemonics, mnemonic);
        if (index == DirectiveEND) ended = true;
        SizeLine(pass, index, scanner);
    }
    return pass.Abort;
}

}  // namespace q5
