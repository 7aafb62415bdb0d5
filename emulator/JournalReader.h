// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/UndoJournal.h"

#include <QString>

#include <cstdint>

namespace q5 {

// Reads a journal's records from the top downwards as a back-step would, but through a
// cursor of its own: the journal, its top and its chunks stay as they are, so a reader
// may look at the history while the machine goes on recording afterwards.
class JournalReader {
public:
    explicit JournalReader(const UndoJournal& journal);

    // No record below the cursor: the bottom of the oldest chunk kept.
    bool AtBottom();
    // The tag of the record below the cursor, left in place; only while !AtBottom().
    Change PeekTag();
    Change PopTag();
    template <typename T> T Pop() { return PopPayload<T>(m_top); }
    QString PopText() { return PopPayloadText(m_top); }

private:
    std::size_t UsedBytes(std::size_t chunk) const;
    void LeaveEmptyChunks();

    const UndoJournal& m_journal;
    std::size_t m_chunk = 0;  // index into the journal's chunks, oldest first
    const std::uint8_t* m_begin = nullptr;
    const std::uint8_t* m_top = nullptr;
};

}  // namespace q5
