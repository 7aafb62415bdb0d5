#include "emulator/PrintOperations.h"

#include "assembler/Values.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Memory.h"
#include "emulator/Terminal.h"

namespace {

constexpr unsigned PrintSub = 8;
enum PrintOperation : unsigned { PRDEZ = 0, PRHEX = 1, PRSTR = 2, PRNEWLINE = 3 };

QString ReadString(Machine& machine, Word address)
{
    QString text;
    for (int count = 0; count < MaxStringWords; ++count) {
        const Word character = Fetch(machine, address, true);
        if (character == 0) break;
        text += QChar(character);
        address = static_cast<Word>(address + 2);
    }
    return text;
}

}  // namespace

void ExecutePrintOperation(Machine& machine, Word ir)
{
    const unsigned second = (ir >> 4) & 15u;
    if (((ir >> 8) & 15u) != PrintSub || second > PRNEWLINE) {
        ReportInvalidInstruction(machine);
        return;
    }
    const Word value = machine.R[ir & 15];
    switch (second) {
    case PRDEZ:
        TerminalAppend(machine, QString::number(static_cast<std::int16_t>(value)));
        break;
    case PRHEX:
        // Always "0x": the program prints this, not the emulator's number display.
        TerminalAppend(machine, QStringLiteral("0x") + Hex4(value));
        break;
    case PRSTR:
        TerminalAppend(machine, ReadString(machine, value));
        break;
    case PRNEWLINE:
        TerminalNewLine(machine);
        break;
    }
}
