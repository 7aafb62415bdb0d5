// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/MnemonicHelp.h"

#include <QHash>

namespace q5 {

namespace {

// Builds the help shown for one position of the mnemonic table. HelpFor takes the slot at that
// position, finds its German text by name and, unless the slot is a directive, adds the encoding
// pattern, the operand ranges and the effect on the carry. Those three come from the slot's base
// code, format and name, so the text table holds only what can't be derived. FilledMnemonicTable
// supplies the shared table that callers look names up in and pass back to HelpFor.
struct HelpText {
    // Compared with the slot's name exactly, case and leading dot included; it is read as Latin-1,
    // so keep it plain ASCII.
    const char* Name;
    const char* OperandForm;  // nullptr: the form of the format
    // Read as UTF-8, which the umlauts need.
    const char* Explanation;
};

// One line per slot of the mnemonic table, by name, so the table's order stays its own.
constexpr HelpText HelpTexts[] = {
    {"NOT", nullptr, "Rd := NOT Rd, jedes Bit umgekehrt"},
    {"LSLC", nullptr, "Rd um 1 nach links schieben; Bit 15 geht ins Carry"},
    {"LSRC", nullptr, "Rd um 1 logisch nach rechts schieben; Bit 0 geht ins Carry"},
    {"ASRC", nullptr, "Rd um 1 arithmetisch nach rechts schieben; Bit 0 geht ins Carry"},
    {"RLC", nullptr, "Rd durch das Carry nach links rotieren"},
    {"RRC", nullptr, "Rd durch das Carry nach rechts rotieren"},
    {"JMP", nullptr, "Sprung an die Adresse in Rd: PC := Rd"},
    {"MOV", nullptr, "Rd := Rs (nach .EXTOP auch MOV SP, Rs und MOV Rd, SP)"},
    {"ADDU", nullptr, "Rd := Rd + Rs"},
    {"ADDC", nullptr, "Rd := Rd + Rs + Carry; der Übertrag geht ins Carry"},
    {"SUBU", nullptr, "Rd := Rd - Rs"},
    {"SUBC", nullptr, "Rd := Rd - Rs - Carry; das Borgen geht ins Carry"},
    {"AND", nullptr, "Rd := Rd AND Rs"},
    {"OR", nullptr, "Rd := Rd OR Rs"},
    {"XOR", nullptr, "Rd := Rd XOR Rs"},
    {"LSL", nullptr, "Rd um (Rs AND 15) Bits nach links schieben"},
    {"LSR", nullptr, "Rd um (Rs AND 15) Bits logisch nach rechts schieben"},
    {"ASR", nullptr, "Rd um (Rs AND 15) Bits arithmetisch nach rechts schieben"},
    {"CMPE", nullptr, "Carry := (Rd = Rs)"},
    {"CMPNE", nullptr, "Carry := (Rd <> Rs)"},
    {"CMPGT", nullptr, "Carry := (Rd > Rs), mit Vorzeichen"},
    {"CMPLT", nullptr, "Carry := (Rd < Rs), mit Vorzeichen"},
    {"CMPEI", nullptr, "Carry := (Rd = imm), imm 0 bis 15"},
    {"MOVI", nullptr, "Rd := imm, imm 0 bis 15"},
    {"ADDI", nullptr, "Rd := Rd + imm, imm 0 bis 15"},
    {"SUBI", nullptr, "Rd := Rd - imm, imm 0 bis 15"},
    {"ANDI", nullptr, "Rd := Rd AND imm, imm 0 bis 15"},
    {"LSLI", nullptr, "Rd um imm Bits nach links schieben"},
    {"LSRI", nullptr, "Rd um imm Bits logisch nach rechts schieben"},
    {"BSETI", nullptr, "Bit imm von Rd setzen"},
    {"BCLRI", nullptr, "Bit imm von Rd löschen"},
    {"LDW", nullptr, "Rd := Wort an der Adresse Rs + Offset"},
    {"STW", nullptr, "Wort an der Adresse Rs + Offset := Rd"},
    {"BR", nullptr, "Sprung zum Ziel (relativ, -2048 bis 2047 Bytes)"},
    {"JSR", nullptr, "Unterprogrammaufruf: R15 := PC, Sprung zum Ziel"},
    {"BT", nullptr, "Sprung zum Ziel, wenn das Carry gesetzt ist"},
    {"BF", nullptr, "Sprung zum Ziel, wenn das Carry gelöscht ist"},
    {"BSRI", nullptr, "R15 := PC; PC := Wort an der Zieladresse"},
    {"TRAP", nullptr, "Software-Trap Nummer n (nur mit der Option Trap)"},
    {"RFI", nullptr, "Rückkehr aus der Unterbrechung"},
    {"EEPC", nullptr, "tauscht R2 mit EPC, der Rücksprungadresse der Unterbrechung"},
    {"HALT", nullptr, "hält die Maschine an"},
    {".ORG", "Wert", "setzt den Adresszähler (ungerade Werte werden aufgerundet)"},
    {".DEFW", "Wert [+ Wert] {, Wert [+ Wert]}", "legt ein Datenwort je Wert ab"},
    {".DEFS", "Anzahl", "reserviert Anzahl Worte (mit 1, 2, 3, ... gefüllt)"},
    {".EQU", "Wert", "gibt dem Label davor den Wert als Konstante"},
    {".ASCII", "\"Text\"", "legt ein Wort je Zeichen ab, ohne abschließende 0"},
    {".ASSHO", "\"Text\"", "legt ein Wort je Zeichen ab, ohne abschließende 0 (wie .ASCII)"},
    {".END", "", "Ende des Programms; folgende Zeilen werden nicht übersetzt"},
    {".STACK", "Rx", "wählt das Stapelregister der zweiwortigen .PUSH und .POP"},
    {".PUSH", "Rx", "legt Rx auf den Stapel (nach .EXTOP ein Wort 0x1600 + x, sonst SUBI und STW)"},
    {".POP", "Rx", "holt Rx vom Stapel (nach .EXTOP ein Wort 0x1A00 + x, sonst LDW und ADDI)"},
    {".PRHEX", "Rx", "gibt Rx hexadezimal aus"},
    {".PRDEZ", "Rx", "gibt Rx dezimal aus"},
    {".PRSTR", "Rx", "gibt die Zeichen ab der Adresse in Rx bis zu einem Nullwort aus"},
    {".PRNEWLINE", "", "gibt einen Zeilenwechsel aus"},
    {".LOCAL", "", "beginnt einen Block für lokale @-Labels"},
    {".ENDLOCAL", "", "beendet den Block der lokalen @-Labels"},
    {".EXTOP", "", "schaltet die erweiterten SP-Befehle ein"},
};

// SignatureAt searches the finished form for the operand names that OperandsOf lists, so a name
// changed here must change there too, or the operand loses its highlight.
QString FormatOperands(InstructionFormat format)
{
    switch (format) {
    case InstructionFormat::OneRegister: return QStringLiteral("Rd");
    case InstructionFormat::TwoRegisters: return QStringLiteral("Rd, Rs");
    case InstructionFormat::RegisterImmediate: return QStringLiteral("Rd, imm");
    case InstructionFormat::LoadStore: return QStringLiteral("Rd, Offset(Rs)");
    case InstructionFormat::Branch: return QStringLiteral("Ziel");
    case InstructionFormat::Trap: return QStringLiteral("n");
    case InstructionFormat::Print: return QStringLiteral("Rx");
    // A format without operands gives an empty form, which SignatureAt takes as nothing to show.
    default: return {};
    }
}

// The letters of the operand fields, from bit 15 down to bit 0; a blank keeps the base bit.
const char* OperandFieldLetters(InstructionFormat format)
{
    // EncodingPattern reads index 0 to 15 without a length check, so each string must be exactly
    // 16 characters long, blanks included.
    switch (format) {
    case InstructionFormat::OneRegister: return "            dddd";
    case InstructionFormat::TwoRegisters: return "        ssssdddd";
    case InstructionFormat::RegisterImmediate: return "        iiiidddd";
    // Offset in bits 11 to 8, Rs in 7 to 4, Rd in 3 to 0; only the top four bits come from the
    // base code.
    case InstructionFormat::LoadStore: return "    oooossssdddd";
    // Twelve bits, which as a signed number span the -2048 to 2047 that FormatRanges gives.
    case InstructionFormat::Branch: return "    oooooooooooo";
    case InstructionFormat::Trap: return "            nnnn";
    case InstructionFormat::Print: return "            xxxx";
    // All blanks, so the base code shows through in full.
    default: return "                ";
    }
}

// OperandsOf in SignatureHelp.cpp states the same limits operand by operand; change both together.
QString FormatRanges(InstructionFormat format)
{
    switch (format) {
    case InstructionFormat::OneRegister: return QStringLiteral("Rd: R0 bis R15");
    case InstructionFormat::TwoRegisters: return QStringLiteral("Rd, Rs: R0 bis R15");
    case InstructionFormat::RegisterImmediate: return QStringLiteral("Rd: R0 bis R15, imm: 0 bis 15");
    case InstructionFormat::LoadStore:
        return QStringLiteral("Rd, Rs: R0 bis R15, Offset: 0 bis 31 Bytes (Byte-Offset) oder 0 bis 15 Worte");
    case InstructionFormat::Branch: return QStringLiteral("Ziel: -2048 bis 2047 Bytes hinter dem Befehl");
    case InstructionFormat::Trap: return QStringLiteral("n: 0 bis 15");
    case InstructionFormat::Print: return QStringLiteral("Rx: R0 bis R15");
    default: return {};
    }
}

// As the emulator executes them: these write the carry, BT and BF read it, all others
// leave it alone.
QString CarryEffect(const QString& name)
{
    // Built on the first call and then reused. An instruction left out of this list is reported as
    // leaving the carry unchanged, so one that writes it has to be entered here as well as in the
    // text table.
    static const QStringList writers{"ADDC", "SUBC", "LSLC",  "LSRC",  "ASRC",  "RLC",
                                     "RRC",  "CMPE", "CMPNE", "CMPGT", "CMPLT", "CMPEI"};
    if (writers.contains(name)) return QStringLiteral("Carry: wird neu gesetzt");
    if (name == u"BT" || name == u"BF") return QStringLiteral("Carry: wird gelesen, bleibt unverändert");
    return QStringLiteral("Carry: bleibt unverändert");
}

}  // namespace

// The table lives until the program ends, so references to its slots and names stay valid for
// callers that keep them.
const MnemonicTable& FilledMnemonicTable()
{
    // InitMnemonicTable fills a table through a reference; the lambda lets that happen on a local
    // one, so the shared table can be const. Initialisation of a local static runs once, even with
    // several threads calling.
    static const MnemonicTable table = [] {
        MnemonicTable filled;
        InitMnemonicTable(filled);
        return filled;
    }();
    return table;
}

// Example: base 0x1200 with TwoRegisters gives "0001 0010 ssss dddd". Bit 12 meets a blank and
// shows the base's 1, while bit 7 meets an s and shows the letter.
QString EncodingPattern(Word base, InstructionFormat format)
{
    const char* letters = OperandFieldLetters(format);
    QString pattern;
    for (int bit = 15; bit >= 0; --bit) {
        // The string starts with bit 15, so its index runs against the bit number.
        const char letter = letters[15 - bit];
        // A letter hides the base bit under it, whatever its value.
        pattern += letter != ' ' ? QChar(letter) : QChar((base >> bit) & 1 ? u'1' : u'0');
        // Blanks follow bits 12, 8 and 4 but not bit 0, so nothing trails the last group.
        if (bit % 4 == 0 && bit > 0) pattern += u' ';
    }
    return pattern;
}

MnemonicHelp HelpFor(const MnemonicTable& mnemonics, int position)
{
    // Must come before the slot is read: position 0 and positions from MnemonicSlots up get an
    // empty help.
    if (position < 1 || position >= MnemonicSlots) return {};
    const MnemonicSlot& slot = mnemonics.Slots[position];
    MnemonicHelp help;
    // A slot whose name has no entry keeps an empty form and explanation, yet still gets its
    // encoding, ranges and carry text below.
    for (const HelpText& text : HelpTexts) {
        if (slot.Name != QLatin1String(text.Name)) continue;
        // nullptr and "" differ here: nullptr takes the form of the format, such as "Rd, imm" for
        // RegisterImmediate, while "" states that the statement has no operand, as for .END.
        help.OperandForm = text.OperandForm ? QString::fromUtf8(text.OperandForm) : FormatOperands(slot.Format);
        help.Explanation = QString::fromUtf8(text.Explanation);
    }
    // A directive has no single instruction word to draw, so these three fields stay empty.
    if (slot.Format != InstructionFormat::Directive) {
        help.Encoding = EncodingPattern(slot.Base, slot.Format);
        help.Ranges = FormatRanges(slot.Format);
        help.Carry = CarryEffect(slot.Name);
    }
    return help;
}

}  // namespace q5
