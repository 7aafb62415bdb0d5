// SPDX-License-Identifier: GPL-3.0-or-later
// The disassembler against the assembler: every word it writes as an instruction must
// assemble back to the same word at the same address, under each setting that changes the
// text; the table pins the text itself, so a wrong operand order or notation is seen too.
#include "../assembler/AssembleHelpers.h"
#include "tests/core/TableRows.h"

#include "assembler/AddressLabels.h"
#include "isa/Disassembly.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace q5;

namespace {

struct Settings {
    const char* name;
    bool extendedOps;
    bool byteOffset;
    bool traps;
    bool dollar;
};

const Settings AllSettings[] = {
    {"plain", false, true, false, false},
    {"word offsets, traps, $", false, false, true, true},
    {"extended", true, true, true, false},
};

DisassemblyContext ContextOf(const Settings& settings)
{
    DisassemblyContext context;
    context.ExtendedOps = settings.extendedOps;
    context.ByteOffset = settings.byteOffset;
    context.Traps = settings.traps;
    context.Dollar = settings.dollar;
    return context;
}

OptionSet OptionsOf(const Settings& settings)
{
    OptionSet options;
    options.ByteOffset = settings.byteOffset;
    options.Trap_opt = settings.traps;
    return options;
}

std::string Text(const QString& text) { return text.toStdString(); }

}  // namespace

TEST(Disassembly, WritesEachInstructionAsItsSourceLine)
{
    struct Row {
        Word word;
        Word address;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {0x2703, 0,      "NOT R3"},
        {0xC00F, 0,      "JMP R15"},
        {0x20C3, 0,      "MOV R3, R12"},
        {0x2BC3, 0,      "SUBC R3, R12"},
        {0x3CA3, 0,      "CMPEI R3, 10"},
        {0x34F0, 0,      "MOVI R0, 15"},
        {0x45C3, 0,      "LDW R3, 10(R12)"},   // byte offsets: the sub field counts words
        {0x5F01, 0,      "STW R1, 30(R0)"},
        {0x80FE, 0,      "BR 0x0100"},         // relative to the next word
        {0x8FFE, 0x0100, "BR 0x0100"},         // -2: the branch to itself
        {0x9800, 0x1000, "JSR 0x0802"},        // the most negative distance
        {0xA7FF, 0x0000, "BT 0x0801"},
        {0x70FE, 0x0002, "BSRI 0x0102"},
        {0xE000, 0,      "RFI"},
        {0x6000, 0,      "EEPC"},
        {0xF000, 0,      "HALT"},
        {0x0813, 0,      ".PRHEX R3"},
        {0x0803, 0,      ".PRDEZ R3"},
        {0x0823, 0,      ".PRSTR R3"},
        {0x0830, 0,      ".PRNEWLINE"},
        // No source line gives these words.
        {0x2F12, 0,      ".DEFW 0x2F12"},      // unused sub code of group 2
        {0x3D00, 0,      ".DEFW 0x3D00"},      // and of group 3
        {0x2713, 0,      ".DEFW 0x2713"},      // NOT with a second register
        {0xC103, 0,      ".DEFW 0xC103"},      // JMP with a sub field
        {0xF001, 0,      ".DEFW 0xF001"},      // HALT with an operand
        {0xD006, 0,      ".DEFW 0xD006"},      // TRAP without the trap option
        {0x1603, 0,      ".DEFW 0x1603"},      // .PUSH without .EXTOP
        {0x0840, 0,      ".DEFW 0x0840"},      // no print operation 4
        {0x0831, 0,      ".DEFW 0x0831"},      // .PRNEWLINE with a register
        {0x0000, 0,      ".DEFW 0x0000"},
        {0x87FF, 0xF800, ".DEFW 0x87FF"},      // past 0xFFFF
        {0x8FFC, 0x0000, ".DEFW 0x8FFC"},      // below 0
    };
    // clang-format on
    const DisassemblyContext context;
    TableRows checked;
    for (const Row& row : rows)
        checked.Row(
            [&] { EXPECT_EQ(Text(Disassemble(row.word, row.address, context)), row.text) << std::hex << row.word; });
}

TEST(Disassembly, SettingsChangeTheText)
{
    DisassemblyContext context;
    context.ByteOffset = false;
    EXPECT_EQ(Text(Disassemble(0x45C3, 0, context)), "LDW R3, 5(R12)");
    context.Traps = true;
    EXPECT_EQ(Text(Disassemble(0xD006, 0, context)), "TRAP 6");
    context.Dollar = true;
    EXPECT_EQ(Text(Disassemble(0x80FE, 0, context)), "BR $0100");
    EXPECT_EQ(Text(Disassemble(0x2F00, 0, context)), ".DEFW $2F00");
    context.ExtendedOps = true;
    EXPECT_EQ(Text(Disassemble(0x120C, 0, context)), "MOV SP, R12");
    EXPECT_EQ(Text(Disassemble(0x1403, 0, context)), "MOV R3, SP");
    EXPECT_EQ(Text(Disassemble(0x1603, 0, context)), ".PUSH R3");
    EXPECT_EQ(Text(Disassemble(0x1A03, 0, context)), ".POP R3");
    EXPECT_EQ(Text(Disassemble(0x1E03, 0, context)), ".DEFW $1E03");
    EXPECT_EQ(Text(Disassemble(0x1613, 0, context)), ".DEFW $1613");
}

// All 65536 words, each at its own address, in four sources of 16384 lines: the
// disassembly of word w is line w, assembled at address 2 * (w mod 16384).
TEST(Disassembly, EveryWordAssemblesBackToItself)
{
    TableRows words;
    for (const Settings& settings : AllSettings) {
        SCOPED_TRACE(settings.name);
        const DisassemblyContext context = ContextOf(settings);
        std::set<std::string> mnemonics;
        for (unsigned first = 0; first < 0x10000; first += 0x4000) {
            QString source = settings.extendedOps ? QStringLiteral(".EXTOP\n") : QString();
            for (unsigned w = first; w < first + 0x4000; ++w) {
                const QString text = Disassemble(static_cast<Word>(w), static_cast<Word>(2 * (w - first)), context);
                mnemonics.insert(Text(text.section(u' ', 0, 0)));
                source += text + u'\n';
            }
            const Assembled assembled = AssembleText(source, OptionsOf(settings));
            ASSERT_TRUE(assembled.Errors().empty()) << "first error in line " << assembled.Errors().front().first;
            const std::vector<Word> back = assembled.Words();
            ASSERT_EQ(back.size(), 0x4000u);
            for (unsigned w = first; w < first + 0x4000; ++w)
                words.Row([&] {
                    if (back[w - first] != w) ADD_FAILURE() << std::hex << w << " came back as " << back[w - first];
                });
        }
        // Every instruction and print directive is written by some word.
        MnemonicTable table;
        InitMnemonicTable(table);
        for (const MnemonicSlot& slot : table.Slots) {
            const bool makesWords = slot.Format != InstructionFormat::None &&
                slot.Format != InstructionFormat::Directive &&
                (slot.Format != InstructionFormat::Trap || settings.traps);
            if (makesWords) { EXPECT_TRUE(mnemonics.count(Text(slot.Name))) << Text(slot.Name); }
        }
        EXPECT_EQ(mnemonics.count(".PUSH") + mnemonics.count(".POP"), settings.extendedOps ? 2u : 0u);
    }
}

TEST(Disassembly, BranchTargetsShowTheirLabels)
{
    const char* source =
        "START: MOVI R1, 3\n"
        "LOOP: SUBI R1, 1\n"
        "BF DONE\n"
        "BR LOOP\n"
        "DONE: JSR START\n"
        "BR 0x0020\n"
        ".LOCAL\n"
        "@IN: BR @IN\n"
        ".ENDLOCAL\n"
        "LIMIT: .EQU 0x0004\n";
    const Assembled assembled = AssembleText(source);
    ASSERT_TRUE(assembled.Errors().empty());
    const QHash<Word, QString> labels = AddressLabels(assembled.Asm.Symbols);
    DisassemblyContext context;
    context.Label = [&labels](Word address) { return labels.value(address); };

    const std::vector<Word> words = assembled.Words();
    QStringList lines;
    for (std::size_t i = 0; i < words.size(); ++i) lines << Disassemble(words[i], static_cast<Word>(2 * i), context);
    // The local label and the equate stay numbers: their names mean other values elsewhere.
    EXPECT_EQ(Text(lines.join(u'|')), "MOVI R1, 3|SUBI R1, 1|BF DONE|BR LOOP|JSR START|BR 0x0020|BR 0x000C");

    // With the labels defined again, the text assembles to the same words.
    const Assembled again =
        AssembleText(QStringLiteral("START: %1\nLOOP: %2\n%3\n%4\nDONE: %5\n%6\n%7")
                         .arg(lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]));
    ASSERT_TRUE(again.Errors().empty());
    EXPECT_EQ(again.Words(), words);
}
