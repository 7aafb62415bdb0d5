// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/Breakpoints.h"

#include "emulator/MemoryMap.h"

namespace q5 {

namespace {

// Keeps the ordered set and the bit table in step, as Add and Remove pass the same range check and
// then change both, so Empty() and StopsOn() agree.
bool NamedByAnAddress(std::int32_t line) { return line >= 1 && line < NoLine; }

}  // namespace

void Breakpoints::Add(std::int32_t line)
{
    if (!NamedByAnAddress(line)) return;
    m_lines.insert(line);
    // The check above keeps this index inside the table; -1 would otherwise become a huge one.
    m_stops.set(static_cast<std::size_t>(line));
}

void Breakpoints::Remove(std::int32_t line)
{
    if (!NamedByAnAddress(line)) return;
    m_lines.erase(line);
    m_stops.reset(static_cast<std::size_t>(line));
}

void Breakpoints::Clear()
{
    m_lines.clear();
    m_stops.reset();
}

void Breakpoints::SetLines(const std::vector<std::int32_t>& lines)
{
    Clear();
    for (const std::int32_t line : lines) Add(line);
}

}  // namespace q5
