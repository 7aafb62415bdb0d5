#include "emulator/Terminal.h"

#include <algorithm>

namespace {

constexpr Word StrobeBit = 0x0200;
constexpr Word PrintBit = 0x0100;
constexpr Word CodeBackspace = 8;
constexpr Word CodeLineFeed = 10;
constexpr Word CodeReturn = 13;

std::int64_t Room(const TerminalText& terminal)
{
    return TerminalCapacity - terminal.Size;
}

// Appends to the output line, creating it (and any missing line before it) first, as far
// as the capacity allows. False when nothing changed.
bool AppendToOutputLine(TerminalText& terminal, const QString& text)
{
    const auto index = static_cast<std::size_t>(terminal.TerminalLine);
    const std::int64_t missing = index < terminal.Lines.size() ? 0 : static_cast<std::int64_t>(index + 1 - terminal.Lines.size());
    if (missing * TerminalLineCost > Room(terminal)) return false;
    terminal.Lines.resize(std::max(terminal.Lines.size(), index + 1));
    terminal.Size += missing * TerminalLineCost;
    const qsizetype fitting = std::min<std::int64_t>(text.size(), Room(terminal));
    terminal.Lines[index] += text.left(fitting);
    terminal.Size += fitting;
    return true;
}

}  // namespace

void TerminalClear(Machine& machine)
{
    machine.Terminal.Lines.clear();
    machine.Terminal.TerminalLine = 0;
    machine.Terminal.Size = 0;
    machine.View->TerminalCleared();
}

void TerminalAppend(Machine& machine, const QString& text)
{
    if (AppendToOutputLine(machine.Terminal, text)) machine.View->TerminalLineChanged(machine.Terminal.TerminalLine);
}

void TerminalAppend(Machine& machine, QChar character)
{
    TerminalAppend(machine, QString(character));
}

void TerminalBackspace(Machine& machine)
{
    TerminalText& terminal = machine.Terminal;
    const auto index = static_cast<std::size_t>(terminal.TerminalLine);
    if (index >= terminal.Lines.size() || terminal.Lines[index].isEmpty()) return;
    terminal.Lines[index].chop(1);
    --terminal.Size;
    machine.View->TerminalLineChanged(terminal.TerminalLine);
}

void TerminalNewLine(Machine& machine)
{
    // The new line goes to the end of the text, wherever TerminalLine pointed.
    TerminalText& terminal = machine.Terminal;
    if (Room(terminal) < TerminalLineCost) return;
    ++terminal.TerminalLine;
    terminal.Lines.emplace_back();
    terminal.Size += TerminalLineCost;
    machine.View->TerminalLineChanged(static_cast<int>(terminal.Lines.size()) - 1);
}

void TerminalPortWrite(Machine& machine, Word value)
{
    const auto code = static_cast<std::uint8_t>(value & 0xFFu);
    if ((value & StrobeBit) == 0) {
        TerminalClear(machine);
        machine.TerminalArmed = false;
        return;
    }
    if ((value & PrintBit) == 0) {
        machine.TerminalArmed = true;
        machine.TerminalStrobeChar = code;
        return;
    }
    // A print without a matching strobe just before it prints nothing.
    if (machine.TerminalArmed && code == machine.TerminalStrobeChar) {
        if (code == CodeLineFeed || code == CodeReturn) TerminalNewLine(machine);
        else if (code == CodeBackspace) TerminalBackspace(machine);
        else TerminalAppend(machine, QChar(code));  // 0x80..0xFF show as U+0080..U+00FF
    }
    machine.TerminalArmed = false;
}
