// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Terminal.h"

#include "emulator/JournalRecords.h"

#include <algorithm>

namespace q5 {

namespace {

constexpr Word StrobeBit = 0x0200;
constexpr Word PrintBit = 0x0100;
constexpr Word CodeBackspace = 8;
constexpr Word CodeLineFeed = 10;
constexpr Word CodeReturn = 13;

// Drops the oldest lines past the bounds. The output line itself always stays: a line never
// holds more than TerminalMaxLineLength characters, far below TerminalMaxCharacters.
void DropOldestLines(Machine& machine)
{
    TerminalText& terminal = machine.Terminal;
    int dropped = 0;
    while (terminal.TerminalLine > 0 &&
           (terminal.Lines.size() > std::size_t{TerminalMaxLines} || terminal.Characters > TerminalMaxCharacters)) {
        if (machine.Journal.On) machine.Journal.PutText(Change::TerminalDropped, terminal.Lines.front());
        terminal.Characters -= terminal.Lines.front().size();
        terminal.Lines.pop_front();
        --terminal.TerminalLine;
        ++dropped;
    }
    if (dropped == 0) return;
    terminal.DroppedLines += dropped;
    machine.View->TerminalLinesDropped(dropped);
}

// The view hears of the new line before older ones go, so a listener that writes out
// completed lines sees each of them once.
void StartLine(Machine& machine)
{
    TerminalText& terminal = machine.Terminal;
    if (machine.Journal.On) machine.Journal.Put(Change::TerminalNewLine);
    ++terminal.TerminalLine;
    terminal.Lines.emplace_back();
    machine.View->TerminalLineChanged(static_cast<int>(terminal.Lines.size()) - 1);
    DropOldestLines(machine);
}

// Appends to the output line, creating it (and any missing line before it) first; a full
// line goes on in a new one.
void AppendToOutputLine(Machine& machine, QStringView text)
{
    TerminalText& terminal = machine.Terminal;
    while (true) {
        const auto index = static_cast<std::size_t>(terminal.TerminalLine);
        while (index >= terminal.Lines.size()) {
            if (machine.Journal.On) machine.Journal.Put(Change::TerminalLineCreated);
            terminal.Lines.emplace_back();
        }
        QString& line = terminal.Lines[index];
        const qsizetype fitting = std::min(text.size(), TerminalMaxLineLength - line.size());
        if (machine.Journal.On && fitting > 0)
            machine.Journal.Put(Change::TerminalAppended, static_cast<std::uint32_t>(fitting));
        line += text.left(fitting);
        terminal.Characters += fitting;
        text = text.mid(fitting);
        machine.View->TerminalLineChanged(terminal.TerminalLine);
        if (text.isEmpty()) break;
        StartLine(machine);
    }
    DropOldestLines(machine);
}

}  // namespace

void TerminalClear(Machine& machine)
{
    machine.View->TerminalClearing();
    if (machine.Journal.On) {
        const TerminalText& terminal = machine.Terminal;
        for (const QString& line : terminal.Lines) machine.Journal.PutText(Change::TerminalClearedLine, line);
        machine.Journal.Put(Change::TerminalCleared, static_cast<std::int32_t>(terminal.TerminalLine),
                            terminal.Characters, terminal.DroppedLines);
    }
    machine.Terminal = {};
    machine.View->TerminalCleared();
}

// Even an empty text creates the output line: the program did print to it.
void TerminalAppend(Machine& machine, const QString& text) { AppendToOutputLine(machine, text); }

void TerminalAppend(Machine& machine, QChar character) { AppendToOutputLine(machine, QStringView(&character, 1)); }

void TerminalBackspace(Machine& machine)
{
    TerminalText& terminal = machine.Terminal;
    const auto index = static_cast<std::size_t>(terminal.TerminalLine);
    if (index >= terminal.Lines.size() || terminal.Lines[index].isEmpty()) return;
    if (machine.Journal.On) machine.Journal.Put(Change::TerminalBackspaced, terminal.Lines[index].back().unicode());
    terminal.Lines[index].chop(1);
    --terminal.Characters;
    machine.View->TerminalLineChanged(terminal.TerminalLine);
}

void TerminalNewLine(Machine& machine)
{
    // The new line goes to the end of the text, wherever TerminalLine pointed.
    StartLine(machine);
}

int CompletedTerminalLines(const TerminalText& terminal)
{
    return std::min(terminal.TerminalLine, static_cast<int>(terminal.Lines.size()));
}

void TerminalPortWrite(Machine& machine, Word value)
{
    const auto code = static_cast<std::uint8_t>(value & 0xFFu);
    const bool armed = (value & StrobeBit) != 0 && (value & PrintBit) == 0;
    if (armed != machine.TerminalArmed || (armed && code != machine.TerminalStrobeChar))
        RecordTerminalHandshake(machine);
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
        if (code == CodeLineFeed || code == CodeReturn)
            TerminalNewLine(machine);
        else if (code == CodeBackspace)
            TerminalBackspace(machine);
        else
            TerminalAppend(machine, QChar(code));  // 0x80..0xFF show as U+0080..U+00FF
    }
    machine.TerminalArmed = false;
}

}  // namespace q5
