#include "isa/Mnemonics.h"

#include "isa/UpperCase.h"

namespace {

struct NamedBase {
    const char* Name;
    Word Base;
};

// Slots 1 to 59, in table order.
constexpr NamedBase SlotContents[] = {
    {"NOT", 0x2700},   {"LSLC", 0x2C00},  {"LSRC", 0x2D00},  {"ASRC", 0x2E00},
    {"RLC", 0x3E00},   {"RRC", 0x3F00},   {"JMP", 0xC000},   {"MOV", 0x2000},
    {"ADDU", 0x2100},  {"ADDC", 0x2200},  {"SUBU", 0x2300},  {"SUBC", 0x2B00},
    {"AND", 0x2400},   {"OR", 0x2500},    {"XOR", 0x2600},   {"LSL", 0x2800},
    {"LSR", 0x2900},   {"ASR", 0x2A00},   {"CMPE", 0x3000},  {"CMPNE", 0x3100},
    {"CMPGT", 0x3200}, {"CMPLT", 0x3300}, {"CMPEI", 0x3C00}, {"MOVI", 0x3400},
    {"ADDI", 0x3500},  {"SUBI", 0x3600},  {"ANDI", 0x3700},  {"LSLI", 0x3800},
    {"LSRI", 0x3900},  {"BSETI", 0x3A00}, {"BCLRI", 0x3B00}, {"LDW", 0x4000},
    {"STW", 0x5000},   {"BR", 0x8000},    {"JSR", 0x9000},   {"BT", 0xA000},
    {"BF", 0xB000},    {"BSRI", 0x7000},  {"TRAP", 0xD000},  {"RFI", 0xE000},
    {"EEPC", 0x6000},  {"HALT", 0xF000},  {".ORG", 0},       {".DEFW", 0},
    {".DEFS", 0},      {".EQU", 0},       {".ASCII", 0},     {".ASSHO", 0},
    {".END", 0},       {".STACK", 0},     {".PUSH", 0},      {".POP", 0},
    {".PRHEX", 0x0810}, {".PRDEZ", 0x0800}, {".PRSTR", 0x0820}, {".PRNEWLINE", 0x0830},
    {".LOCAL", 0},     {".ENDLOCAL", 0},  {".EXTOP", 0},
};
static_assert(std::size(SlotContents) == MnemonicSlots - 1);

}  // namespace

void InitMnemonicTable(MnemonicTable& table)
{
    table.Positions.clear();
    table.Slots = {};
    int position = 1;
    for (const NamedBase& entry : SlotContents) {
        table.Slots[position] = {QString::fromLatin1(entry.Name), entry.Base};
        table.Positions.insert(table.Slots[position].Name, position);
        ++position;
    }
}

int FindMnemonic(const MnemonicTable& table, const QString& token)
{
    // Slot 60 is empty and never matches, so an empty token finds nothing. Pass 2 leaves a
    // line in its case after the first double quote, which may lie in the label before the
    // mnemonic; tokens in upper case already, the usual ones, need no copy.
    if (const auto exact = table.Positions.constFind(token); exact != table.Positions.cend()) return *exact;
    QString upper = token;
    UpperCaseCodeUnits(upper, upper.size());
    return table.Positions.value(upper, NoMnemonic);
}

Word RegisterNumber(const QString& token)
{
    if (token == u"SP") return StackPointerOperand;
    if (token.size() < 2 || token.size() > 3 || token[0] != u'R') return NoRegister;
    const char16_t first = token[1].unicode();
    if (first < '0' || first > '9') return NoRegister;
    if (token.size() == 2) return first - '0';
    const char16_t second = token[2].unicode();
    if (first != '1' || second < '0' || second > '5') return NoRegister;  // R10..R15 only
    return 10 + (second - '0');
}
