// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssembleHelpers.h"

#include <gtest/gtest.h>

using namespace q5;

using Errors = std::vector<std::pair<int, int>>;

TEST(Pass1, LabelsGetTheAddressesOfTheirLines)
{
    const Assembled result = AssembleText(
        "START: .ORG $100\n"  // the address before the .ORG
        "BUF: .DEFS 10\n"
        "AFTER: HALT\n"
        "FIVE:\n"
        "  .EQU 5\n"  // a label alone, then .EQU on the next line
        "  .ORG 5\n"
        "ODD: .DEFW 1, 2, 3\n"
        "NEXT: .DEFW\n"  // sizes 2, pass 2 reports the missing value
        "LAST: HALT\n");
    EXPECT_EQ(result.SymbolValue("START"), 0);
    EXPECT_EQ(result.SymbolValue("BUF"), 0x100);
    EXPECT_EQ(result.SymbolValue("AFTER"), 0x100 + 20);
    EXPECT_EQ(result.SymbolValue("FIVE"), 5);
    EXPECT_FALSE(result.Asm.Symbols[result.Asm.Symbols.Find(QStringLiteral("FIVE"), {})].IsLabel);
    EXPECT_EQ(result.SymbolValue("ODD"), 6);
    EXPECT_EQ(result.SymbolValue("NEXT"), 12);
    EXPECT_EQ(result.SymbolValue("LAST"), 14);
    EXPECT_EQ(result.Errors(), (Errors{{8, InvalidValue}}));
}

TEST(Pass1, StackOperationsShrinkAfterExtop)
{
    const Assembled result = AssembleText(".PUSH R1\nA: .EXTOP\n.PUSH R1\n.POP R1\nB: HALT\n");
    EXPECT_EQ(result.SymbolValue("A"), 4);
    EXPECT_EQ(result.SymbolValue("B"), 8);
    EXPECT_EQ(result.Words(), (std::vector<Word>{0x3620, 0x5001, 0x1601, 0x1A01, 0xF000}));
}

TEST(Pass1, LocalLabelsAreVisibleInTheirBlockAndUntilTheNextOne)
{
    const Assembled blocks = AssembleText(
        ".LOCAL\n@L: BR @L\n.ENDLOCAL\n"
        ".LOCAL\n@L: BR @L\n.ENDLOCAL\n"
        "BR @L\n");  // after the block: the second block's @L
    EXPECT_TRUE(blocks.Errors().empty());
    EXPECT_EQ(blocks.Words(), (std::vector<Word>{0x8FFE, 0x8FFE, 0x8FFC}));

    const Assembled again = AssembleText(".LOCAL\n@L: HALT\n.ENDLOCAL\n@L: HALT\n");
    EXPECT_EQ(again.Errors(), (Errors{{4, DuplicateLabel}}));
    EXPECT_TRUE(again.Outcome.Pass1Aborted);

    // An @ label outside all blocks is not seen inside one.
    const Assembled outside = AssembleText("@X: HALT\n.LOCAL\nBR @X\n.ENDLOCAL\nBR @X\n");
    EXPECT_EQ(outside.Errors(), (Errors{{3, InvalidValue}}));
}

TEST(Pass1, AbortsOnItsOwnErrorsAndReportsThemAll)
{
    const struct {
        const char* source;
        Errors errors;
    } cases[] = {
        {"A: HALT\nA: HALT\nB: HALT\nB: HALT", {{2, DuplicateLabel}, {4, DuplicateLabel}}},
        {"X: .EQU LATER\nLATER: HALT", {{1, UnresolvedEqu}}},
        {".EQU 5", {{1, UnresolvedEqu}}},  // no label to give it to
        {".ASCII \"open", {{1, InvalidString}}},
        {".ORG $FFF8\n.ASCII \"abcd\nHALT", {{2, InvalidString}, {3, AddressTooLarge}}},  // still sized
        {".ASCII junk\"ab\"", {{1, InvalidString}}},                                      // the quote must come first
        {".ASSHO no quote", {{1, InvalidString}}},
        {".ORG $FFFE\nHALT\nHALT", {{3, AddressTooLarge}}},  // 0xFFFE is the last word
        {".ORG $FFF0\n.DEFS 8", {{2, AddressTooLarge}}},     // a block ending at 0x10000
        {".DEFS 1000000000", {{1, AddressTooLarge}}},        // no 32-bit wrap
        {".ORG $FFFE\n.DEFW 1, 2", {{2, AddressTooLarge}}},
        {".ORG $FFFE\n.PUSH R1", {{2, AddressTooLarge}}},
        {".ORG $FFFC\n.ASCII \"abc\"", {{2, AddressTooLarge}}},
        {".ORG -4\nHALT", {{2, AddressTooLarge}}},
        {".ORG 2147483647\nHALT", {{2, AddressTooLarge}}},       // no 32-bit wrap
        {"A: HALT\nA: HALT\n.STACK R1", {{2, DuplicateLabel}}},  // .STACK does not lift the abort
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const Assembled result = AssembleText(c.source);
        EXPECT_EQ(result.Errors(), c.errors);
        EXPECT_TRUE(result.Outcome.Pass1Aborted);
        EXPECT_TRUE(result.Outcome.StatusText.isEmpty());
        EXPECT_TRUE(result.Asm.Code.empty());  // pass 2 never ran
    }
}

TEST(Pass1, AcceptsTheLastWordAndEmptyPlacements)
{
    EXPECT_TRUE(AssembleText(".ORG $FFFE\nHALT").Errors().empty());
    EXPECT_TRUE(AssembleText(".ORG $FFF0\n.DEFS 7").Errors().empty());
    EXPECT_TRUE(AssembleText(".ORG $FFFC\n.PUSH R1").Errors().empty());
    EXPECT_TRUE(AssembleText(".ORG -4\n.END").Errors().empty());  // places nothing
    EXPECT_TRUE(AssembleText(".ORG $FFFE\nHALT\nX: .ASCII \"\"").Errors().empty());
}

// Going back with .ORG lets a short source place far more words than the address space
// holds; past MaxPlacedWords the assembly stops before pass 2 builds the code list.
TEST(Pass1, BoundsTheWordsOneAssemblyPlaces)
{
    const auto blocks = [](int count, const char* tail) {
        QString source;
        for (int i = 0; i < count; ++i) source += QStringLiteral(".ORG 0\n.DEFS 32767\n");
        return source + QString::fromUtf8(tail);
    };
    const std::int64_t perBlock = 32767;
    const struct {
        QString source;
        Errors errors;
    } cases[] = {
        {blocks(32, ""), {}},
        {blocks(32, ".ORG 0\n.DEFS 32\n"), {}},  // exactly the bound
        {blocks(32, ".ORG 0\n.DEFS 33\n"), {{66, ProgramTooLarge}}},
        {blocks(32, ".ORG 0\n.DEFS 32\nHALT\n"), {{67, ProgramTooLarge}}},  // instructions count too
        {blocks(40, ""), {{66, ProgramTooLarge}}},                          // reported once
    };
    ASSERT_EQ(32 * perBlock + 32, MaxPlacedWords);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.size());
        const Assembled result = AssembleText(c.source);
        EXPECT_EQ(result.Errors(), c.errors);
        EXPECT_EQ(result.Outcome.Pass1Aborted, !c.errors.empty());
        if (!c.errors.empty()) { EXPECT_TRUE(result.Asm.Code.empty()); }
    }
}

TEST(Pass1, LinesAfterEndAreNotRead)
{
    const Assembled result = AssembleText("BR LATER\n.END\nLATER: HALT\nA: A: broken");
    EXPECT_EQ(result.Errors(), (Errors{{1, InvalidValue}}));
    EXPECT_EQ(result.SymbolValue("LATER"), -99999);
}

TEST(Pass1, ForwardReferencesInOrgAndDefsAreRefused)
{
    // Pass 1 cannot size these lines; placing them in pass 2 would shift every later label.
    const Assembled org = AssembleText(".ORG L\nL: HALT\nBR L");
    EXPECT_EQ(org.Errors(), (Errors{{1, InvalidValue}}));
    EXPECT_EQ(org.Asm.Code.size(), 3u);  // origin 0000, HALT, BR: no second origin

    const Assembled defs = AssembleText(".DEFS N\nN: HALT");
    EXPECT_EQ(defs.Errors(), (Errors{{1, InvalidValue}}));
    EXPECT_EQ(defs.Words(), std::vector<Word>{0xF000});
}

TEST(Pass1, ADuplicateLabelLineIsSizedByItsLabel)
{
    // The label token stands for the mnemonic: the duplicate line counts as one word,
    // whatever follows it, so the later label lands 2 bytes on.
    const Assembled result = AssembleText("A: HALT\nA: .DEFS 100\nB: HALT");
    EXPECT_EQ(result.SymbolValue("B"), 4);
}
