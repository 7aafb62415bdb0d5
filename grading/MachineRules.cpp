#include "grading/MachineRules.h"

#include "emulator/MemoryMap.h"

namespace q5 {

namespace {

constexpr int GeneralRegisters = 16;
constexpr std::uint8_t LineFeed = '\n';
constexpr std::uint8_t EnterKey = 13;

}  // namespace

std::optional<int> RegisterRowOf(const QString& name)
{
    for (int row = 0; row <= SpRow; ++row)
        if (name == RegisterRowName(row)) return row;
    return std::nullopt;
}

QString RegisterRowName(int row)
{
    if (row < GeneralRegisters) return QStringLiteral("R") + QString::number(row);
    switch (row) {
    case PcRow: return QStringLiteral("PC");
    case IrRow: return QStringLiteral("IR");
    case EpcRow: return QStringLiteral("EPC");
    default: return QStringLiteral("SP");
    }
}

Word RegisterInRow(const Machine& machine, int row)
{
    if (row < GeneralRegisters) return machine.R[static_cast<std::size_t>(row)];
    switch (row) {
    case PcRow: return machine.PC;
    case IrRow: return machine.IR;
    case EpcRow: return machine.EPC;
    default: return machine.SP;
    }
}

bool RegisterRowWritable(int row) { return row < GeneralRegisters || row == PcRow; }

void SetRegisterInRow(Machine& machine, int row, Word value)
{
    if (row < GeneralRegisters)
        machine.R[static_cast<std::size_t>(row)] = value;
    else if (row == PcRow)
        machine.PC = value;
}

std::uint8_t TypedKeyCode(std::uint8_t character) { return character == LineFeed ? EnterKey : character; }

}  // namespace q5
