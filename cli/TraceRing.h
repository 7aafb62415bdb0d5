// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/InstructionHistory.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

// The most --trace-last may ask for. With the ring's bound in bytes this keeps q5 run far
// below 100 MB, whatever the program does.
constexpr std::uint64_t MaxTraceLast = 1000000;

// The newest instruction records of a run, packed into bytes and put into words only at the
// end: a few dozen bytes per instruction instead of a formatted line each. Holds at most
// `most` records and, since one instruction may print a long text, at most MaxBytes; the
// oldest records go first.
class TraceRing {
public:
    static constexpr std::size_t MaxBytes = std::size_t{48} << 20;

    explicit TraceRing(std::uint64_t most) : m_most(most) {}

    void Push(const q5::HistoryRecord& record);
    // Every record kept, oldest first.
    void ForEach(const std::function<void(const q5::HistoryRecord&)>& visit) const;
    std::uint64_t Count() const { return m_count; }
    // Fewer than `most` records are kept, though more were pushed: their bytes did not fit.
    bool DroppedForRoom() const { return m_droppedForRoom && m_count < m_most; }

private:
    void DropOldest();

    const std::uint64_t m_most;
    std::deque<std::uint8_t> m_bytes;  // records, each led by its size
    std::uint64_t m_count = 0;
    bool m_droppedForRoom = false;
};
