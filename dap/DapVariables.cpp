// SPDX-License-Identifier: GPL-3.0-or-later
#include "dap/DapVariables.h"

#include "assembler/Assembler.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/RegisterRows.h"

#include <QJsonObject>

using namespace q5;

namespace {

// Builds the JSON objects that answer a debugger's questions about scopes and variables. DapScopes
// hands out one reference for each scope, and DapVariables switches on the same DapScope values to
// list that scope's content, so a new scope needs an entry in both. Machine words and label values
// are formatted by DapWordText; Carry is a plain 0 or 1. Variables carry the reference 0, which in
// the protocol means that they have no children to unfold.
QJsonObject Variable(const QString& name, const QString& value)
{
    return {
        {QStringLiteral("name"), name}, {QStringLiteral("value"), value}, {QStringLiteral("variablesReference"), 0}};
}

QJsonObject Scope(const QString& name, int reference)
{
    // The nonzero reference is what the client sends back to ask for the content.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("variablesReference"), reference},
            {QStringLiteral("expensive"), false}};
}

}  // namespace

QString DapWordText(const Machine& machine, Word value)
{
    // The cast reads the same 16 bits as two's complement: 0x8000 gives 32768 and then -32768.
    return QStringLiteral("%1 (%2, %3)")
        .arg(FormatWord(*machine.Options, value))
        .arg(value)
        .arg(static_cast<std::int16_t>(value));
}

QJsonArray DapScopes()
{
    return {Scope(QStringLiteral("Register"), RegistersScope), Scope(QStringLiteral("MMU"), MmuScope),
            Scope(QStringLiteral("Anzeige"), DisplayScope), Scope(QStringLiteral("Labels"), LabelsScope)};
}

QJsonArray DapVariables(const Machine& machine, const Assembler& assembly, int reference)
{
    QJsonArray variables;
    switch (reference) {
    case RegistersScope:
        // SP too, with or without .EXTOP, as q5 run --regs lists it.
        for (int row = 0; row < RegisterRows; ++row)
            variables.append(Variable(RegisterRowName(row), DapWordText(machine, RegisterOfRow(machine, row))));
        variables.append(Variable(QStringLiteral("Carry"), machine.Carry ? QStringLiteral("1") : QStringLiteral("0")));
        break;
    case MmuScope:
        for (std::size_t index = 0; index < machine.MmuRegisters.size(); ++index)
            variables.append(
                Variable(QStringLiteral("MMU%1").arg(index), DapWordText(machine, machine.MmuRegisters[index])));
        break;
    case DisplayScope:
        variables.append(Variable(QStringLiteral("Display"), DapWordText(machine, machine.DisplayValue)));
        break;
    case LabelsScope:
        // A label's value is narrowed to a Word, so it reads in the same form as a register.
        for (const Symbol& symbol : SortSymbols(assembly.Symbols))
            variables.append(Variable(symbol.Name, DapWordText(machine, static_cast<Word>(symbol.Value))));
        break;
    default: break;
    }
    return variables;
}
