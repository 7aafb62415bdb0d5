// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownValues.h"

#include <sstream>

using namespace q5;

namespace {

// Keeps a copy of what the emulator window would show, and names the first place where two such
// copies, or two machines, disagree. Load takes a full copy from a machine and keeps a pointer to
// it; after that each view call updates just the part it announces, often by reading the machine
// again through that pointer. Load therefore has to come first, and the machine must live as long
// as calls arrive. Both comparison functions check the parts in a fixed order and return an empty
// text when nothing differs.
Word RowValue(const Machine& machine, int row)
{
    if (row < 16) return machine.R[static_cast<std::size_t>(row)];
    switch (row) {
    case PcRow: return machine.PC;
    case IrRow: return machine.IR;
    case EpcRow: return machine.EPC;
    // The 20 rows are R0 to R15 and four special ones, so the one left here is SP; an unknown row
    // number would read SP too.
    default: return machine.SP;
    }
}

// Collects the names of the parts that differ; the first one names the failure.
class Differences {
public:
    template <typename T> void Check(const char* name, const T& a, const T& b)
    {
        // Once a name is stored, later checks leave it alone, so the order of the calls decides
        // which of several differences is reported.
        if (m_text.empty() && !(a == b)) m_text = name;
    }
    template <typename T> void CheckIndexed(const char* name, std::size_t index, const T& a, const T& b)
    {
        // The index becomes part of the name: a difference in R3 reads "R[3]".
        if (m_text.empty() && !(a == b)) m_text = std::string(name) + "[" + std::to_string(index) + "]";
    }
    std::string Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace

void ShownValues::Load(const Machine& machine)
{
    M = &machine;
    for (int row = 0; row < 20; ++row) Rows[static_cast<std::size_t>(row)] = RowValue(machine, row);
    // ForceCarryRefresh wins over the carry itself: the label then starts as unknown, whether
    // Carry is set or not.
    CarryLabel = machine.ForceCarryRefresh ? QStringLiteral("????")
                                           : (machine.Carry ? QStringLiteral("1") : QStringLiteral("0"));
    // MarkMoved uses the MarkKind as index into this array, so the order here has to match that of
    // the enumeration.
    Marks = {machine.RomReadMark, machine.RamReadMark, machine.RamWriteMark};
    Cells.assign(machine.Memory.begin(), machine.Memory.end());
    Mmu = machine.MmuRegisters;
    Display = machine.DisplayValue;
    TerminalLines = machine.Terminal.Lines;
    DroppedLines = machine.Terminal.DroppedLines;
    InterruptButton = machine.InterruptEnable;
    Messages = machine.Messages.Lines;
}

void ShownValues::ShowRegister(int row) { Rows[static_cast<std::size_t>(row)] = RowValue(*M, row); }

void ShownValues::RefreshAfterStep(bool)
{
    // Without Animation the IR row keeps its older value, which is why ShownDifference compares
    // that row only when Animated is set.
    ShowRegister(PcRow);
    if (M->Animation) ShowRegister(IrRow);
}

void ShownValues::TerminalCleared()
{
    TerminalLines.clear();
    DroppedLines = 0;
}

void ShownValues::TerminalLineChanged(int index)
{
    const auto at = static_cast<std::size_t>(index);
    // The index may lie past the end: index 2 on an empty list makes three lines, of which 0 and 1
    // stay empty until calls for them arrive.
    if (TerminalLines.size() <= at) TerminalLines.resize(at + 1);
    TerminalLines[at] = M->Terminal.Lines[at];
}

void ShownValues::TerminalLinesDropped(int count)
{
    // Dropped lines leave at the front and are counted. The count must not exceed the lines held,
    // or the end iterator would run past the list.
    TerminalLines.erase(TerminalLines.begin(), TerminalLines.begin() + count);
    DroppedLines += count;
}

void ShownValues::TerminalLinesRemoved(int count)
{
    // These lines leave at the end and do not count as dropped.
    TerminalLines.erase(TerminalLines.end() - count, TerminalLines.end());
}

void ShownValues::TerminalRestored()
{
    TerminalLines = M->Terminal.Lines;
    DroppedLines = M->Terminal.DroppedLines;
}

std::string ShownDifference(const ShownValues& a, const ShownValues& b, Compared what)
{
    Differences d;
    // PC and SP are compared in any case; the other register rows wait for Animated below.
    d.Check("PC row", a.Rows[PcRow], b.Rows[PcRow]);
    d.Check("SP row", a.Rows[SpRow], b.Rows[SpRow]);
    d.Check("carry label", a.CarryLabel, b.CarryLabel);
    d.Check("MMU grid", a.Mmu, b.Mmu);
    d.Check("display", a.Display, b.Display);
    d.Check("terminal", a.TerminalLines, b.TerminalLines);
    d.Check("dropped-lines note", a.DroppedLines, b.DroppedLines);
    d.Check("Interrupt button", a.InterruptButton, b.InterruptButton);
    d.Check("messages", a.Messages, b.Messages);
    if (what.ActiveLine) d.Check("active line", a.ActiveLine, b.ActiveLine);
    if (what.Animated) {
        for (std::size_t row = 0; row < a.Rows.size(); ++row)
            d.CheckIndexed("register row", row, a.Rows[row], b.Rows[row]);
        for (std::size_t kind = 0; kind < a.Marks.size(); ++kind)
            d.CheckIndexed("mark", kind, a.Marks[kind], b.Marks[kind]);
        d.Check("memory cells", a.Cells, b.Cells);
    }
    return d.Text();
}

std::string MachineDifference(const Machine& a, const Machine& b, Compared what)
{
    Differences d;
    for (std::size_t r = 0; r < a.R.size(); ++r) d.CheckIndexed("R", r, a.R[r], b.R[r]);
    d.Check("PC", a.PC, b.PC);
    d.Check("IR", a.IR, b.IR);
    d.Check("InstructionAddress", a.InstructionAddress, b.InstructionAddress);
    d.Check("EPC", a.EPC, b.EPC);
    d.Check("SP", a.SP, b.SP);
    d.Check("Carry", a.Carry, b.Carry);
    // Checked word by word, so that a failure names the index and not just the memory as a whole.
    for (std::size_t i = 0; i < a.Memory.size(); ++i) d.CheckIndexed("Memory word", i, a.Memory[i], b.Memory[i]);
    d.Check("MmuRegisters", a.MmuRegisters, b.MmuRegisters);
    d.Check("DisplayValue", a.DisplayValue, b.DisplayValue);
    d.Check("TerminalArmed", a.TerminalArmed, b.TerminalArmed);
    d.Check("TerminalStrobeChar", a.TerminalStrobeChar, b.TerminalStrobeChar);
    d.Check("Terminal.Lines", a.Terminal.Lines, b.Terminal.Lines);
    d.Check("Terminal.TerminalLine", a.Terminal.TerminalLine, b.Terminal.TerminalLine);
    d.Check("Terminal.Characters", a.Terminal.Characters, b.Terminal.Characters);
    d.Check("Terminal.DroppedLines", a.Terminal.DroppedLines, b.Terminal.DroppedLines);
    d.Check("Messages", a.Messages.Lines, b.Messages.Lines);
    d.Check("InterruptEnable", a.InterruptEnable, b.InterruptEnable);
    d.Check("PendingInterrupt", a.PendingInterrupt, b.PendingInterrupt);
    d.Check("Stopped", a.Stopped, b.Stopped);
    d.Check("LastShownCarry", a.LastShownCarry, b.LastShownCarry);
    d.Check("ForceCarryRefresh", a.ForceCarryRefresh, b.ForceCarryRefresh);
    d.Check("RomReadMark", a.RomReadMark, b.RomReadMark);
    d.Check("RamReadMark", a.RamReadMark, b.RamReadMark);
    d.Check("RamWriteMark", a.RamWriteMark, b.RamWriteMark);
    // Of the two flags only ActiveLine matters here; Animated has no effect on comparing machines.
    if (what.ActiveLine) d.Check("ShownLine", a.ShownLine, b.ShownLine);
    return d.Text();
}
