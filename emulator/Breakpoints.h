// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <bitset>
#include <cstdint>
#include <set>
#include <vector>

namespace q5 {

// The further breakpoint lines, besides the one line a plain click chooses: a set of
// source lines (1-based). A run stops when the PC reaches an address of any of them, as it
// does for the one line. The stop test after every instruction asks Empty() first, one
// test that never changes during a run, and only then one bit of a table indexed by the
// 16-bit line of AddressLines; NoLine's bit is never set, so addresses without code never stop.
class Breakpoints {
public:
    // Lines no address can name (below 1, NoLine and above) are ignored.
    void Add(std::int32_t line);
    void Remove(std::int32_t line);
    void Clear();
    void SetLines(const std::vector<std::int32_t>& lines);

    std::vector<std::int32_t> Lines() const { return {m_lines.begin(), m_lines.end()}; }  // ascending
    bool Empty() const { return m_lines.empty(); }

    // Whether reaching an address of this AddressLines line stops a run.
    bool StopsOn(Word line) const { return m_stops[line]; }

private:
    std::set<std::int32_t> m_lines;
    std::bitset<0x10000> m_stops;
};

}  // namespace q5
