// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/PrintOperations.h"

#include "assembler/Values.h"
#include "emulator/EmulatorErrors.h"
#include "emulator/Memory.h"
#include "emulator/Terminal.h"
#include "isa/BaseCodes.h"
#include "isa/InstructionWord.h"

namespace q5 {

namespace {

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
    // Every print operation shares the sub field; the second field selects it.
    if (SubOf(ir) != SubOf(BasePRDEZ)) {
        ReportInvalidInstruction(machine);
        return;
    }
    const Word value = machine.R[FirstOf(ir)];
    switch (SecondOf(ir)) {
    case SecondOf(BasePRDEZ): TerminalAppend(machine, QString::number(static_cast<std::int16_t>(value))); break;
    case SecondOf(BasePRHEX):
        // Always "0x": the program prints this, not the emulator's number display.
        TerminalAppend(machine, QStringLiteral("0x") + Hex4(value));
        break;
    case SecondOf(BasePRSTR): TerminalAppend(machine, ReadString(machine, value)); break;
    case SecondOf(BasePRNEWLINE): TerminalNewLine(machine); break;
    default: ReportInvalidInstruction(machine); break;
    }
}

}  // namespace q5
