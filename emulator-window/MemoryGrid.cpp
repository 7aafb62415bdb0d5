// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/MemoryGrid.h"

#include "dialogs/UserDialogs.h"
#include "emulator-window/WatchMenu.h"
#include "emulator/FormatWord.h"
#include "emulator/Machine.h"
#include "emulator/Memory.h"
#include "emulator/MemoryGridCells.h"
#include "numbers/CellNumber.h"
#include "options/OptionSet.h"

using namespace q5;

namespace {

// Shows one half of memory as a grid, colours the cells last read or written, and passes typed
// values on to the machine. A cell stays empty until its word has a first value, and m_firstWrites
// keeps the instruction count of that moment, so a travel back can empty the cell again. ShowWord
// and CommitCell record first values, and ClearLowerWindow records the emptying. Between
// BeginGoingBack and EndGoingBack ShowWord records nothing; EndGoingBack then brings every cell
// into line with the present count.
const QColor ReadColour(255, 0, 255);
const QColor ReadAndWrittenColour(0, 128, 0);
const QColor WrittenColour(255, 0, 0);

bool Same(const GridCell& cell, int row, int column) { return cell.Row == row && cell.Column == column; }

}  // namespace

MemoryGrid::MemoryGrid(Half half, Machine& machine, UserDialogs& dialogs, QWidget* parent)
    : WordGrid(half == Half::Rom ? RomGridRows : RamGridRows, MemoryGridColumns, Kind::Editable, parent), m_half(half),
      m_machine(machine), m_dialogs(dialogs),
      m_firstWrites((half == Half::Rom ? RomGridRows : RamGridRows) * MemoryGridColumns)
{
    // The default goes straight to the machine. CommitCell writes through m_write alone, so
    // SetWriter can put another step in between.
    m_write = [this](Word address, Word value) { PokeWord(m_machine, address, value); };
    m_writeCount = [this] { return m_machine.Executed; };
    setObjectName(half == Half::Rom ? QStringLiteral("ROM") : QStringLiteral("RAM"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextColourRule([this](int row, int column) { return MarkColour(row, column); });
    connect(this, &WordGrid::CellCommitted, this, &MemoryGrid::CommitCell);
    SetBackgroundRule(
        [this](int row, int column) { return WatchBackground(m_machine, MemoryWatch(AddressOf(row, column))); });
    connect(this, &WordGrid::CellMenuRequested, this, [this](int row, int column, const QPoint& at) {
        ShowWatchMenu(*this, m_machine, MemoryWatch(AddressOf(row, column)), at);
    });
}

Word MemoryGrid::AddressOf(int row, int column) const
{
    return m_half == Half::Rom ? RomAddressOf(row, column) : RamAddressOf(row, column);
}

void MemoryGrid::FillAddresses()
{
    const OptionSet& options = *m_machine.Options;
    // Column 0 carries the address of the row's first word, which stands in column 1.
    for (int row = 0; row < Cells().rowCount(); ++row) Cells().SetText(row, 0, FormatWord(options, AddressOf(row, 1)));
}

bool MemoryGrid::CellOf(std::int32_t address, int& row, int& column) const
{
    // This test comes before the cast, which would otherwise make an address out of the marker for
    // no mark.
    if (address == NoMark) return false;
    const auto word = static_cast<Word>(address);
    const bool rom = word < RamStart;
    // Each grid answers only for its own half, so an address from the other half is simply ignored
    // by the callers.
    if (rom != (m_half == Half::Rom)) return false;
    const GridCell cell = rom ? RomCellOf(word) : RamCellOf(word);
    row = cell.Row;
    column = cell.Column;
    // The outputs are set even when the address has no cell; they count only if this returns true.
    return cell.Row != NoCell;
}

void MemoryGrid::ShowWord(Word address, Word value)
{
    int row = 0;
    int column = 0;
    if (!CellOf(address, row, column)) return;
    // Cells are numbered row by row with the address column included: row 2, column 3 is 2 *
    // MemoryGridColumns + 3. Every use of m_firstWrites here must number them the same way.
    const int cell = row * MemoryGridColumns + column;
    // This must come before SetWord, since an empty text is the sign that the cell has shown no
    // value so far.
    if (!m_goingBack && !m_firstWrites.KnownWhileShowing(cell, m_machine.Executed, m_writeCount))
        m_firstWrites.ValueShown(cell, Cells().Text(row, column).isEmpty(), m_writeCount(), m_machine.Executed);
    Cells().SetWord(row, column, value, m_machine.Options->dolopt);
}

void MemoryGrid::EndGoingBack()
{
    m_goingBack = false;
    // A travel tells only the words that differ: a cell written before a "Clear RAM" holds
    // its value again before it, though the value may equal the cleared word.
    for (int row = 0; row < Cells().rowCount(); ++row)
        for (int column = 1; column < MemoryGridColumns; ++column) {
            const int cell = row * MemoryGridColumns + column;
            if (!m_firstWrites.EverKnown(cell)) continue;
            const bool known = m_firstWrites.KnownAt(cell, m_machine.Executed);
            // Nothing to do when a known cell has text or an unknown one is empty. Otherwise a
            // known cell is read again from the machine and an unknown one is emptied.
            if (known == !Cells().Text(row, column).isEmpty()) continue;
            if (known)
                Cells().SetWord(row, column, PeekWord(m_machine, AddressOf(row, column)), m_machine.Options->dolopt);
            else
                Cells().SetText(row, column, QString());
        }
}

void MemoryGrid::RepaintMark(std::int32_t address)
{
    int row = 0;
    int column = 0;
    if (CellOf(address, row, column)) Cells().Repaint(row, column);
}

void MemoryGrid::ClearLowerWindow()
{
    // Column 0 is skipped so that the addresses stay.
    for (int row = 0; row < RamLowerWindowRows; ++row)
        for (int column = 1; column < MemoryGridColumns; ++column) {
            Cells().SetText(row, column, QString());
            m_firstWrites.Emptied(row * MemoryGridColumns + column, m_machine.Executed);
        }
}

QColor MemoryGrid::MarkColour(int row, int column) const
{
    if (m_half == Half::Rom) {
        const bool read =
            m_machine.RomReadMark != NoMark && Same(RomCellOf(static_cast<Word>(m_machine.RomReadMark)), row, column);
        return read ? ReadColour : QColor(Qt::black);
    }
    const auto marked = [&](std::int32_t mark) {
        return mark != NoMark && Same(RamCellOf(static_cast<Word>(mark)), row, column);
    };
    const bool written = marked(m_machine.RamWriteMark);
    // A word both read and written gets the green colour, so the read mark does not hide the write
    // mark.
    if (marked(m_machine.RamReadMark)) return written ? ReadAndWrittenColour : ReadColour;
    return written ? WrittenColour : QColor(Qt::black);
}

void MemoryGrid::CommitCell(int row, int column, const QString& text)
{
    const Word address = AddressOf(row, column);
    const Word current = PeekWord(m_machine, address);
    std::optional<Word> value = CommittedWord(text, current);
    if (!value) {
        m_dialogs.Tell(this, QStringLiteral("Ungültige Zahl"), MessageIcon::None);
        // After a rejected entry the old value goes through the same steps as a valid one, which
        // also replaces the wrong text in the cell.
        value = current;
    }
    // The editor shows the typed text already; a cell not yet written gets its first value now.
    const int cell = row * MemoryGridColumns + column;
    // The emptiness is passed as true, because the typed text would make the cell look as if it
    // had been filled before.
    if (!m_firstWrites.KnownAt(cell, m_machine.Executed))
        m_firstWrites.ValueShown(cell, true, m_writeCount(), m_machine.Executed);
    m_write(address, *value);
    Cells().SetWord(row, column, *value, m_machine.Options->dolopt);
}
