// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageHelpers.h"
#include "language/Completion.h"
#include "language/ErrorReasons.h"
#include "language/Hover.h"
#include "language/MnemonicHelp.h"
#include "language/Navigation.h"
#include "language/QuickFixes.h"
#include "language/SignatureHelp.h"
#include "options/OptionSet.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace q5;

namespace {

// Two blocks that both define @LOOP, a global label, an equate, an @ label outside all
// blocks, and a use of @LOOP after the second block (which still sees that block's label).
const char* const TwoBlocks =
    "TOP:    .EQU 5\n"        // 1
    "@OUT:   MOVI R1, TOP\n"  // 2
    "        .LOCAL\n"        // 3
    "@LOOP:  SUBI R1, 1\n"    // 4
    "        BF @LOOP\n"      // 5
    "        .ENDLOCAL\n"     // 6
    "        .LOCAL\n"        // 7
    "@LOOP:  BR @LOOP\n"      // 8
    "        .ENDLOCAL\n"     // 9
    "        BR @LOOP\n"      // 10
    "START:  BR @OUT\n";      // 11

struct Where {
    int line;
    const char* text;  // the token at the cursor
    int occurrence = 1;
};

// Lines count from 1 and the list from 0, hence the -1. The text must occur in the line as often
// as `occurrence` says, since a failed search yields -1 and not a usable column.
qsizetype Column(const QStringList& lines, const Where& where)
{
    return ColumnOf(lines[where.line - 1], where.text, where.occurrence);
}

// Reduces each location to (line, start column) and keeps the order, so a comparison with a
// literal list also checks the order in which the references come back.
std::vector<std::pair<int, qsizetype>> Places(const std::vector<SourceLocation>& locations)
{
    std::vector<std::pair<int, qsizetype>> places;
    places.reserve(locations.size());
    for (const SourceLocation& l : locations) places.emplace_back(l.Line, l.Columns.Start);
    return places;
}

// Order and duplicates are kept, which the completion test needs to count how often @LOOP is
// offered.
std::vector<std::string> Texts(const std::vector<Completion>& items)
{
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const Completion& item : items) texts.push_back(item.Text.toStdString());
    return texts;
}

// Compares whole texts including their case: "halt" does not match "HALT", and the test of the
// inserted case relies on that.
bool Offers(const std::vector<std::string>& texts, const char* text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST(Navigation, DefinitionHonoursTheLocalBlocks)
{
    const QStringList lines = SourceLines(TwoBlocks);
    // `lines` and the analysis must come from the same text, because columns searched in the one
    // are looked up in the other.
    const SourceAnalysis analysis = AnalyseSource(lines, {});
    ASSERT_TRUE(analysis.Diagnostics.empty());
    const struct {
        Where at;
        int definitionLine;
    } cases[] = {
        {{5, "@LOOP"}, 4}, {{8, "@LOOP", 2}, 8}, {{10, "@LOOP"}, 8},
        {{4, "@LOOP"}, 4}, {{11, "@OUT"}, 2},    {{2, "TOP"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.line);
        // One column past the start puts the cursor inside the token, so the lookup has to match
        // the whole range and not just its first character.
        const auto definition = DefinitionAt(analysis, c.at.line, Column(lines, c.at) + 1);
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->Line, c.definitionLine);
        EXPECT_EQ(Covered(lines[definition->Line - 1], definition->Columns), c.at.text);
    }
    // A mnemonic has no definition. Neither has a line past the end: the source splits into 12
    // lines, the last one empty, so 40 lies outside them.
    EXPECT_FALSE(DefinitionAt(analysis, 5, ColumnOf(lines[4], "BF")));
    EXPECT_FALSE(DefinitionAt(analysis, 40, 0));
}

TEST(Navigation, ReferencesStayInsideTheirBlock)
{
    const QStringList lines = SourceLines(TwoBlocks);
    const SourceAnalysis analysis = AnalyseSource(lines, {});
    EXPECT_EQ(Places(ReferencesAt(analysis, 5, ColumnOf(lines[4], "@LOOP"), true)),
              (std::vector<std::pair<int, qsizetype>>{{4, 0}, {5, 11}}));
    EXPECT_EQ(Places(ReferencesAt(analysis, 8, 0, false)), (std::vector<std::pair<int, qsizetype>>{{8, 11}, {10, 11}}));
    EXPECT_TRUE(ReferencesAt(analysis, 5, ColumnOf(lines[4], "BF"), true).empty());
}

TEST(Navigation, DocumentSymbolsListLabelsAndEquatesInSourceOrder)
{
    const SourceAnalysis analysis = Analyse(TwoBlocks);
    std::vector<std::tuple<std::string, bool, int, int>> seen;
    for (const DocumentSymbol& s : DocumentSymbols(analysis))
        seen.emplace_back(s.Name.toStdString(), s.IsEquate, s.Value, s.Definition.Line);
    // A label's value is its address. The instructions here take two bytes each, the equate and
    // the block directives none: MOVI lies at 0, SUBI at 2, BF at 4, the two BR at 6 and 8, and so
    // START at 10. Both @LOOP entries stay in the list, told apart by value and line.
    EXPECT_EQ(seen,
              (std::vector<std::tuple<std::string, bool, int, int>>{{"TOP", true, 5, 1},
                                                                    {"@OUT", false, 0, 2},
                                                                    {"@LOOP", false, 2, 4},
                                                                    {"@LOOP", false, 6, 8},
                                                                    {"START", false, 10, 11}}));
}

TEST(Completion, OffersTheLabelsVisibleAtTheCursor)
{
    const QStringList lines = SourceLines(TwoBlocks);
    const SourceAnalysis analysis = AnalyseSource(lines, {});
    const struct {
        int line;
        std::vector<const char*> offered;
        std::vector<const char*> withheld;
    } cases[] = {
        {5, {"TOP", "START", "@LOOP", "R15", "SP"}, {"@OUT"}},  // inside block 1
        {2, {"TOP", "@OUT", "START"}, {"@LOOP"}},               // before any block
        {11, {"@OUT", "@LOOP"}, {}},                            // after block 2: its @LOOP once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> texts =
            Texts(CompletionsAt(analysis, lines[c.line - 1], c.line, lines[c.line - 1].size()));
        for (const char* text : c.offered) EXPECT_TRUE(Offers(texts, text)) << text;
        for (const char* text : c.withheld) EXPECT_FALSE(Offers(texts, text)) << text;
        // Two blocks define @LOOP, so a list simply made from all labels would hold it twice.
        EXPECT_LE(std::count(texts.begin(), texts.end(), "@LOOP"), 1);
        EXPECT_FALSE(Offers(texts, "HALT"));
    }
}

TEST(Completion, ChoosesByTheFieldAtTheCursor)
{
    // The column is the number of characters before the cursor. In `X: .ASCII "ab"` the opening
    // quote is at 10 and the closing one at 13, so 11 is inside the string and 14 just outside it.
    const struct {
        const char* line;
        qsizetype column;
        bool mnemonics;
        bool registers;
        // clang-format off
    } cases[] = {
        {"", 0, true, false},
        {"  MO", 4, true, false},
        {"LOOP: ", 6, true, false},
        {"LOOP: MOV R1, ", 14, false, true},
        {"  MOV ", 6, false, true},
        {"  MOV R1 ; R", 12, false, false},
        {"; MOV", 5, false, false},
        {"X: .ASCII \"ab\" ; c", 11, false, false},  // inside the string
        {"X: .ASCII \"ab", 13, false, false},        // inside a string not yet closed
        {"X: .ASCII \"ab\"", 14, false, true},       // just after the closing quote
        {"X: .ASCII \"ab\" ", 15, false, true},      // behind it: nothing is read there
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const SourceAnalysis analysis = AnalyseSource({line}, {});
        const std::vector<std::string> texts = Texts(CompletionsAt(analysis, line, 1, c.column));
        // HALT stands for the instructions and .EQU for the directives; both belong to the
        // mnemonic field. R0 stands for the registers below.
        EXPECT_EQ(Offers(texts, "HALT") && Offers(texts, ".EQU"), c.mnemonics);
        EXPECT_EQ(Offers(texts, "R0"), c.registers);
    }
}

// Completion inserts in the case the student is typing; a label as it is defined.
TEST(Completion, InsertsInTheCaseOfTheTyping)
{
    const QStringList lines = SourceLines("show: HALT\nLoop: HALT\n");
    const SourceAnalysis analysis = AnalyseSource(lines, {});
    // In "  movi r1, " the word at the cursor is still empty, so the case has to come from what
    // stands before it. Mixed typing such as "Ha" gives upper case.
    const struct {
        const char* line;
        std::vector<const char*> offered;
        std::vector<const char*> withheld;
    } cases[] = {
        {"  jsr sh", {"show", "Loop", "r1", "sp"}, {"SHOW", "R1"}},
        {"  JSR SH", {"show", "Loop", "R1", "SP"}, {"SHOW", "r1"}},
        {"  movi r1, ", {"r15"}, {"R15"}},
        {"  MOVI R1, ", {"R15"}, {"r15"}},
        {"  ha", {"halt", ".equ"}, {"HALT"}},
        {"  Ha", {"HALT"}, {"halt"}},
        {"x: .ascii \"ab\" ; c", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const std::vector<std::string> texts = Texts(CompletionsAt(analysis, line, 3, line.size()));
        for (const char* text : c.offered) EXPECT_TRUE(Offers(texts, text)) << text;
        for (const char* text : c.withheld) EXPECT_FALSE(Offers(texts, text)) << text;
    }
    // The @ and the dot count as part of the word, so accepting "@LOOP" replaces "@L" whole and
    // leaves no second @. In the third line the comma at column 8 separates without a blank, and
    // the word starts at 9.
    EXPECT_EQ(CompletedWord("  BF @L", 7).Start, 5);
    EXPECT_EQ(CompletedWord("  .LO", 5).Start, 2);
    EXPECT_EQ(CompletedWord("  MOV R1,R", 10).Start, 9);
}

// Where the tokens tell why a line was refused, the reason says it; the error's own text
// stays as the error list shows it.
TEST(ErrorReasons, SayWhyWhereTheTokensTell)
{
    // The offset limit depends on the option: 40 is above the 31 of byte offsets, 20 above the 15
    // of word offsets. FAR lies at $2000, that is 8192, much more than 2047 bytes ahead of the
    // branch at 0. An unknown mnemonic gets an empty reason.
    const struct {
        const char* source;
        bool byteOffset;
        const char* reason;
    } cases[] = {
        {"  MOVI R1, 16", true, "MOVI nimmt 0 bis 15"},
        {"  LDW R1, 40(R0)", true, "Der Offset ist ein Byte-Abstand von 0 bis 31"},
        {"  LDW R1, 20(R0)", false, "Der Offset zählt Worte: 0 bis 15 (Byte-Offset ist aus)"},
        {"  MOV R1, R16", true, "Register sind R0 bis R15; SP nur nach .EXTOP und nur mit MOV"},
        {"  BR NOWHERE", true, "Kein Label dieses Namens ist definiert"},
        {"  BR FAR\n  .ORG $2000\nFAR: HALT", true, "Ein Sprung reicht von -2048 bis 2047 Bytes hinter den Befehl"},
        {"A: .EQU B\nB: .EQU 1", true,
         "Der Wert von .EQU muss über dieser Zeile definiert sein, und vor .EQU steht ein Label"},
        {"  FOO", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        OptionSet options;
        options.ByteOffset = c.byteOffset;
        const SourceAnalysis analysis = AnalyseSource(SourceLines(c.source), options);
        // Has to stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(analysis.Diagnostics.empty());
        const Diagnostic& first = analysis.Diagnostics.front();
        EXPECT_EQ(ReasonFor(analysis, first, options).toStdString(), c.reason);
        EXPECT_EQ(first.Text, ErrorText(first.Code));
    }
}

// A quick fix only where the repair is certain; in the case the student typed.
TEST(QuickFixes, OnlyWhereTheRepairIsCertain)
{
    const struct {
        const char* line;
        const char* fixed;  // "" when no fix is offered
    } cases[] = {
        {"  ADDU R2 R1", "  ADDU R2, R1"},
        {"  hlat", "  halt"},
        {"  MOVII R1, 2", "  MOVI R1, 2"},
        {"  MOVX R1, 2", ""},  // MOV and MOVI are both one edit away
        {"  ADDU R2 5", ""},
        {"  BR NOWHERE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QStringList lines{QString::fromUtf8(c.line)};
        const SourceAnalysis analysis = AnalyseSource(lines, {});
        const std::vector<QuickFix> fixes = QuickFixesFor(analysis, lines, 1, 1);
        if (!*c.fixed) {
            EXPECT_TRUE(fixes.empty());
            continue;
        }
        // Two fixes would mean the repair is a guess. The assertion also protects the reads of
        // fixes[0] that follow.
        ASSERT_EQ(fixes.size(), 1u);
        QString line = lines[0];
        // Applies the fix as an editor would and compares the whole line, so a wrong range shows
        // up as well as a wrong text. `End` is exclusive, hence the length as a plain difference.
        line.replace(fixes[0].Columns.Start, fixes[0].Columns.End - fixes[0].Columns.Start, fixes[0].Text);
        EXPECT_EQ(line.toStdString(), c.fixed);
    }
}

TEST(SignatureHelp, NamesTheOperandTheCursorIsIn)
{
    // Operands count from 0. In "L: LDW R1, 4(" the parenthesis separates like the comma and leads
    // to operand 2. "  MOVI" without a blank behind it is still the mnemonic being typed, and HALT
    // has no operand to name.
    const struct {
        const char* line;
        int active;  // -1: no signature
    } cases[] = {
        {"  MOVI ", 0}, {"  MOVI R1, ", 1},   {"L: LDW R1, 4(", 2}, {"  BR ", 0},
        {"  MOVI", -1}, {"  MOVI R1 ; ", -1}, {"  HALT ", -1},      {"  FOO ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const auto signature = SignatureAt(line, line.size());
        EXPECT_EQ(signature ? signature->Active : -1, c.active);
    }
}

TEST(Hover, ExplainsMnemonicsLabelsAndNumbers)
{
    const char* source = "TOP: .EQU 5\n@OUT: MOVI R1, TOP\n .LOCAL\n@L: BR @L\n .DEFW %101, -1, 70000, 0xFFFF, $10000";
    const QStringList lines = SourceLines(source);
    const SourceAnalysis analysis = AnalyseSource(lines, {});
    const struct {
        Where at;
        const char* text;
    } cases[] = {
        {{2, "MOVI"},
         "MOVI Rd, imm\nKodierung: 0011 0100 iiii dddd\nRd := imm, imm 0 bis 15\nRd: R0 bis R15, imm: 0 bis 15\n"
         "Carry: bleibt unverändert"},
        {{4, "BR"},
         "BR Ziel\nKodierung: 1000 oooo oooo oooo\nSprung zum Ziel (relativ, -2048 bis 2047 Bytes)\n"
         "Ziel: -2048 bis 2047 Bytes hinter dem Befehl\nCarry: bleibt unverändert"},
        {{1, ".EQU"}, ".EQU Wert\ngibt dem Label davor den Wert als Konstante"},
        {{2, "TOP"}, "Konstante (.EQU) TOP\nWert: 5 ($0005)\nDefiniert in Zeile 1"},
        {{4, "@L", 2}, "Lokales Label (Block 1) @L\nWert: 2 ($0002)\nDefiniert in Zeile 4"},
        {{2, "@OUT"}, "Lokales Label (außerhalb der Blöcke) @OUT\nWert: 0 ($0000)\nDefiniert in Zeile 2"},
        {{5, "%101"}, "Zahl\nDezimal: 5\nHexadezimal: $0005\nBinär: %0000 0000 0000 0101"},
        {{5, "-1"}, "Zahl\nDezimal: -1\nHexadezimal: $FFFF\nBinär: %1111 1111 1111 1111"},
        {{5, "70000"},
         "Zahl\nDezimal: 70000\nHexadezimal: $1170\nBinär: %0001 0001 0111 0000\n"
         "(nur die unteren 16 Bit)"},
        {{5, "0xFFFF"}, "Zahl\nDezimal: 65535\nHexadezimal: $FFFF\nBinär: %1111 1111 1111 1111"},  // the largest word
        {{5, "$10000"}, "Ungültige Zahl"},  // as the assembler refuses a fifth hexadecimal digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.text);
        const auto hover = HoverAt(analysis, c.at.line, Column(lines, c.at));
        ASSERT_TRUE(hover);
        EXPECT_EQ(hover->Text.toStdString(), c.text);
        EXPECT_EQ(Covered(lines[c.at.line - 1], hover->Columns), c.at.text);
    }
    EXPECT_FALSE(HoverAt(analysis, 2, ColumnOf(lines[1], ",") + 1));  // the blank after the comma

    // A register where the comma is missing is no undefined label.
    const SourceAnalysis noComma = AnalyseSource({"  ADDU R2 R1"}, {});
    // Column 10 is the first character of R1.
    EXPECT_FALSE(HoverAt(noComma, 1, 10));
}

TEST(MnemonicHelp, EverySlotIsExplainedAndEveryEncodingKeepsItsBaseCode)
{
    const MnemonicTable& mnemonics = FilledMnemonicTable();
    for (int position = 1; position < MnemonicSlots; ++position) {
        const MnemonicSlot& slot = mnemonics.Slots[position];
        SCOPED_TRACE(slot.Name.toStdString());
        const MnemonicHelp help = HelpFor(mnemonics, position);
        EXPECT_FALSE(help.Explanation.isEmpty());
        // A directive must have an explanation, but it has no encoding to compare with a base
        // code.
        if (slot.Format == InstructionFormat::Directive) continue;
        // Reads the encoding as a binary number with every operand letter taken as 0. For MOVI,
        // "0011 0100 iiii dddd" becomes 0011010000000000, that is 0x3400, which must equal the
        // slot's base code.
        QString bits = help.Encoding;
        bits.remove(u' ');
        for (QChar& c : bits)
            if (c != u'1') c = u'0';
        EXPECT_EQ(bits.toUInt(nullptr, 2), slot.Base);
    }
}
