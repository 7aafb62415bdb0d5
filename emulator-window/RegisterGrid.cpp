// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/RegisterGrid.h"

#include "dialogs/UserDialogs.h"
#include "emulator-window/WatchMenu.h"
#include "emulator/Machine.h"
#include "emulator/RegisterRows.h"
#include "numbers/CellNumber.h"
#include "options/OptionSet.h"

using namespace q5;

namespace {

// Shows the registers one to a row, name on the left and value on the right, and passes typed
// values on to the machine. A register without a value so far shows the Unknown text, which the
// code also compares against to tell whether a row has been filled. Reset must run first to set up
// rows and first values; ShowRow then records a first value whenever it fills an unknown row,
// except during a travel back, after which EndGoingBack corrects the rows.
constexpr int RowHeight = 20;
constexpr int FrameAllowance = 4;
const QString Unknown = QStringLiteral("XXXX");

// PC and IR rows have no watchpoint.
std::optional<WatchTarget> WatchTargetOf(int row)
{
    if (!RegisterRowWatchable(row)) return std::nullopt;
    return RegisterWatch(row);
}

}  // namespace

RegisterGrid::RegisterGrid(Machine& machine, UserDialogs& dialogs, QWidget* parent)
    : WordGrid(RegisterRows, 2, Kind::EditableWithMinus, parent), m_machine(machine), m_dialogs(dialogs),
      m_firstWrites(RegisterRows)
{
    m_write = [this](Word row, Word value) { WriteRegisterRow(m_machine, row, value); };
    m_writeCount = [this] { return m_machine.Executed; };
    setObjectName(QStringLiteral("regis"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &WordGrid::CellCommitted, this,
            [this](int row, int, const QString& text) { CommitRegisterCell(row, text); });
    SetBackgroundRule([this](int row, int) { return WatchBackground(m_machine, WatchTargetOf(row)); });
    connect(this, &WordGrid::CellMenuRequested, this,
            [this](int row, int, const QPoint& at) { ShowWatchMenu(*this, m_machine, WatchTargetOf(row), at); });
}

void RegisterGrid::Reset(bool withStackPointer)
{
    const int rows = RegisterRowCount(withStackPointer);
    SetRowCount(rows);
    // The height follows the number of rows, as there is no scroll bar: 10 rows would give 10 * 20
    // + 4 = 204 pixels.
    resize(width(), rows * RowHeight + FrameAllowance);
    GridModel& cells = Cells();
    for (int row = 0; row < rows; ++row) {
        cells.SetText(row, 0, RegisterRowName(row));
        cells.SetText(row, 1, Unknown);
    }
    cells.SetText(PcRow, 1, m_machine.Options->dolopt ? QStringLiteral("$0000") : QStringLiteral("0x0000"));
    m_firstWrites.ForgetAll();
    // PC has a value from the start, so it never returns to Unknown by a travel. This must follow
    // ForgetAll, which would wipe it out.
    m_firstWrites.KnownAtStart(PcRow);
}

void RegisterGrid::ShowRow(int row)
{
    if (row >= Cells().rowCount()) return;  // SP without its row
    // The old text has to be read before SetWord replaces it.
    if (!m_goingBack && !m_firstWrites.KnownWhileShowing(row, m_machine.Executed, m_writeCount))
        m_firstWrites.ValueShown(row, Cells().Text(row, 1) == Unknown, m_writeCount(), m_machine.Executed);
    Cells().SetWord(row, 1, RegisterOfRow(m_machine, row), m_machine.Options->dolopt);
}

void RegisterGrid::EndGoingBack()
{
    m_goingBack = false;
    // A travel tells only the registers that differ: one written with the value it held
    // shows it again after a travel forward over the write.
    for (int row = 0; row < Cells().rowCount(); ++row) {
        if (!m_firstWrites.EverKnown(row)) continue;
        const bool known = m_firstWrites.KnownAt(row, m_machine.Executed);
        // The row already agrees if it is known and shows a number, or is unknown and shows
        // Unknown.
        if (known != (Cells().Text(row, 1) == Unknown)) continue;
        if (known)
            Cells().SetWord(row, 1, RegisterOfRow(m_machine, row), m_machine.Options->dolopt);
        else
            Cells().SetText(row, 1, Unknown);
    }
}

void RegisterGrid::ShowPcReset() { Cells().SetText(PcRow, 1, QStringLiteral("0x0000")); }

void RegisterGrid::CommitRegisterCell(int row, const QString& text)
{
    const Word current = RegisterOfRow(m_machine, row);
    std::optional<Word> value = CommittedWord(text, current);
    if (!value) {
        m_dialogs.Tell(this, QStringLiteral("Ungültige Zahl"), MessageIcon::None);
        // A rejected entry writes the old value back, so the steps below are the same in both
        // cases.
        value = current;
    }
    // The editor shows the typed text already; a cell not yet written gets its first value now.
    if (!m_firstWrites.KnownAt(row, m_machine.Executed))
        m_firstWrites.ValueShown(row, true, m_writeCount(), m_machine.Executed);
    m_write(static_cast<Word>(row), *value);
    // The row is read back from the machine, so it shows what the register holds after the write,
    // in the current number style.
    ShowRow(row);
}
