#include "emulator-window/RegisterGrid.h"

#include "dialogs/OptionSet.h"
#include "dialogs/UserDialogs.h"
#include "emulator-window/CellNumber.h"
#include "emulator/Machine.h"

using namespace q5;

namespace {

constexpr int GeneralRegisters = 16;
constexpr int RowsWithoutSp = 19;
constexpr int RowsWithSp = 20;
constexpr int RowHeight = 20;
constexpr int FrameAllowance = 4;
const QString Unknown = QStringLiteral("XXXX");

}  // namespace

RegisterGrid::RegisterGrid(Machine& machine, UserDialogs& dialogs, QWidget* parent)
    : WordGrid(RowsWithSp, 2, Kind::EditableWithMinus, parent), m_machine(machine), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("regis"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &WordGrid::CellCommitted, this, [this](int row, int, const QString& text) { CommitRegisterCell(row, text); });
}

void RegisterGrid::Reset(bool withStackPointer)
{
    const int rows = withStackPointer ? RowsWithSp : RowsWithoutSp;
    SetRowCount(rows);
    resize(width(), rows * RowHeight + FrameAllowance);
    GridModel& cells = Cells();
    for (int r = 0; r < GeneralRegisters; ++r) {
        cells.SetText(r, 0, QStringLiteral("R") + QString::number(r));
        cells.SetText(r, 1, Unknown);
    }
    cells.SetText(PcRow, 0, QStringLiteral("PC"));
    cells.SetText(PcRow, 1, m_machine.Options->dolopt ? QStringLiteral("$0000") : QStringLiteral("0x0000"));
    cells.SetText(IrRow, 0, QStringLiteral("IR"));
    cells.SetText(IrRow, 1, Unknown);
    cells.SetText(EpcRow, 0, QStringLiteral("EPC"));
    cells.SetText(EpcRow, 1, Unknown);
    if (withStackPointer) {
        cells.SetText(SpRow, 0, QStringLiteral("SP"));
        cells.SetText(SpRow, 1, Unknown);
    }
}

Word RegisterGrid::RegisterOf(int row) const
{
    if (row < GeneralRegisters) return m_machine.R[static_cast<std::size_t>(row)];
    switch (row) {
    case PcRow: return m_machine.PC;
    case IrRow: return m_machine.IR;
    case EpcRow: return m_machine.EPC;
    default: return m_machine.SP;
    }
}

void RegisterGrid::ShowRow(int row)
{
    if (row >= Cells().rowCount()) return;  // SP without its row
    Cells().SetWord(row, 1, RegisterOf(row), m_machine.Options->dolopt);
}

void RegisterGrid::ShowPcReset() { Cells().SetText(PcRow, 1, QStringLiteral("0x0000")); }

void RegisterGrid::CommitRegisterCell(int row, const QString& text)
{
    const Word current = RegisterOf(row);
    std::optional<Word> value = CommittedWord(text, current);
    if (!value) {
        m_dialogs.Tell(this, QStringLiteral("Ungültige Zahl"), MessageIcon::None);
        value = current;
    }
    if (row < GeneralRegisters) m_machine.R[static_cast<std::size_t>(row)] = *value;
    else if (row == PcRow) m_machine.PC = *value;
    ShowRow(row);
}
